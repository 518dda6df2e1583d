#!/bin/sh
# Writes the hydrology peer table: for each analytic terrain of hydrology_terrains.py, the points
# are gridded by gdal_grid -a linear into a 1 m raster whose cell centres are the points, and
# GRASS GIS (Debian grass-core 8.2) answers on it: r.drain's end point from a start, and
# r.slope.aspect's slope (percent) and aspect (degrees counter-clockwise from east, the way the
# slope faces) at sample points. The catchment's area at an outlet comes from d8_basin.py (single
# flow direction, stopping at pits and at the edge, as the catchment does) on the same raster, and,
# where no edge cell or depression lies upstream (the valley's thalweg above its pit), from
# r.water.outlet over r.watershed's single-flow directions (-s) too.
#
# Usage: make_grass_table.sh [OUT]   (default: grass_hydrology.txt beside this script)
set -e
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/grass_hydrology.txt}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name | drop start | outlets (x,y,capture radius,source: d8 alone, or both) | sample points.
# A radius of 1.4142 is the height-grid cell of the program's surface of these points, the radius
# BACIA offers; the plane's outlet takes 40 m, since a catchment on a plane is a strip no wider
# than the capture circle, whose area one cell more or less would change by far more than 5 %.
cases='plane|150.3,100.2|0.5,100,40,d8|50,50 150,150 110,30
cone|160.2,130.4|100,0.5,1.4142,d8|150,110 70,50 130,170 30,90
valley|60.3,150.2|100,59.5,1.4142,d8 100,120,1.4142,both|50,130 150,30 170,170'

echo "$cases" | while IFS='|' read -r name start outlets samples; do
    /usr/bin/python3 "$here/hydrology_terrains.py" "$name" "$work/$name.csv"
    cat >"$work/$name.vrt" <<VRT
<OGRVRTDataSource><OGRVRTLayer name="$name"><SrcDataSource>$work/$name.csv</SrcDataSource>
<GeometryType>wkbPoint</GeometryType><GeometryField encoding="PointFromColumns" x="x" y="y" z="z"/>
</OGRVRTLayer></OGRVRTDataSource>
VRT
    gdal_grid -q -a linear -zfield z -ot Float64 -txe -0.5 200.5 -tye -0.5 200.5 -outsize 201 201 \
        -of GTiff "$work/$name.vrt" "$work/$name.tif"
    {
        echo "set -e"
        echo "r.in.gdal -o --quiet input=$work/$name.tif output=dem"
        echo "g.region raster=dem"
        # The path's cells are numbered from the start: the last is where the drop ends.
        echo "r.drain -n --quiet input=dem output=path start_coordinates=$start"
        echo "r.stats -gn --quiet input=path | sort -k3 -n | tail -1 | awk '{ print \"GOTA $name $start\", \$1, \$2 }' | tr , ' '"
        echo "r.watershed -s --quiet elevation=dem drainage=dir"
        for o in $outlets; do
            case $o in
            *,both)
                set -- $(echo "$o" | tr , ' ')
                echo "r.water.outlet --quiet --overwrite input=dir output=basin coordinates=$1,$2"
                printf "%s\n" "r.stats -an --quiet input=basin | awk '{ a += \$2 } END { printf \"BACIA $name $1 $2 $3 %.1f r.water.outlet\\n\", a }'"
                ;;
            esac
        done
        echo "r.slope.aspect --quiet elevation=dem slope=slope aspect=aspect format=percent"
        for p in $samples; do
            printf "%s\n" "r.what --quiet map=slope,aspect coordinates=$p separator=space | awk '{ printf \"SETA $name %s %s %.4f %.4f\\n\", \$1, \$2, \$3, \$4 }'"
        done
    } >"$work/$name.grass.sh"
    grass --tmp-location XY --exec sh "$work/$name.grass.sh" 2>/dev/null | grep -E '^(GOTA|BACIA|SETA) ' >>"$work/table"
    for o in $outlets; do
        set -- $(echo "$o" | tr , ' ')
        area=$(/usr/bin/python3 "$here/d8_basin.py" "$work/$name.tif" "$1" "$2" "$3")
        echo "BACIA $name $1 $2 $3 $area d8" >>"$work/table"
    done
done

{
    echo "# Made by make_grass_table.sh (GRASS GIS 8.2 r.drain, r.slope.aspect, r.watershed -s with"
    echo "# r.water.outlet; d8_basin.py) on gdal_grid -a linear rasters of hydrology_terrains.py, 1 m cells."
    echo "# GOTA terrain startX startY endX endY"
    echo "# BACIA terrain outletX outletY captureRadius area_m2 source"
    echo "# SETA terrain x y slope_percent aspect_degrees_ccw_from_east"
    cat "$work/table"
} >"$out"
