#!/bin/sh
# Writes approx_geodetic.txt: the approximate positions of the fixture headers converted to
# GRS 1980 latitude, longitude and height by GeographicLib's CartConvert (geographiclib-tools).
cd "$(dirname "$0")"
{
    echo "4115014.0842 -4550641.5491 -1741443.9979"
    echo "3979316.4000 -4600104.1000 -2473568.3000"
} | CartConvert -r -e 6378137 1/298.257222101 -p 9 > approx_geodetic.txt
