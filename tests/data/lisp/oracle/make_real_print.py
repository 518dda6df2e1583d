#!/usr/bin/env python3
"""Writes real_print.tsv: how a Lisp REAL prints, as Python's % formatting gives it.

Each line holds a double as Python's float.hex() and the expected text: '%.6g' % value, with
'.0' appended when that shows no '.', 'e', 'E', 'inf' or 'nan' (a real always reads as a real).
Run: python3 make_real_print.py > real_print.tsv
"""
import random

values = [0.0, -0.0, 1.0, -1.0, 2.0, 0.5, 3.0, 0.1 + 0.2, 1234567.0, 1e20, 100000.0, 999999.0,
          999999.5, 9999995.0, 123456.5, 1e-4, 1e-5, 0.0001234565, 1e15, 1e16, 5e-324,
          1.7976931348623157e308, 2.2250738585072014e-308, 3.141592653589793, -2.5e3, 12.5,
          1e6, 1e5, 0.000123, 123456789.0, -0.000001, float('inf'), float('-inf')]
rng = random.Random(20240554)
for _ in range(300):
    mantissa = rng.uniform(-10, 10)
    exponent = rng.randint(-12, 12)
    values.append(mantissa * 10.0 ** exponent)
for _ in range(100):
    values.append(float(rng.randint(-10**7, 10**7)) / rng.choice([1, 2, 4, 8, 10, 100, 1000]))

for v in values:
    text = '%.6g' % v
    if not any(s in text for s in ('.', 'e', 'E', 'inf', 'nan')):
        text += '.0'
    print('%s\t%s' % (v.hex(), text))
