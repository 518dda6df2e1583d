#!/usr/bin/env python3
"""Writes int_arith.tsv: INT arithmetic of the Lisp dialect as 32-bit two's complement.

Each line: operator, a, b, expected. + - * wrap around modulo 2**32; / truncates toward zero and
REM takes the sign of the dividend, both on the exact quotient, wrapped the same way (so the
smallest INT divided by -1 is itself and its remainder 0); a zero divisor expects
'divisao por zero'. Run: python3 make_int_arith.py > int_arith.tsv
"""

def wrap(v):
    v &= 0xFFFFFFFF
    return v - (1 << 32) if v >= (1 << 31) else v

def trunc_div(a, b):
    q = abs(a) // abs(b)
    return q if (a < 0) == (b < 0) else -q

edges = [0, 1, -1, 2, -2, 7, -7, 3, 10, 46341, -46341, 65536, 1000000007, 123456789, -987654321,
         2147483647, -2147483648, 2147483646, -2147483647]
for a in edges:
    for b in edges:
        print('+\t%d\t%d\t%d' % (a, b, wrap(a + b)))
        print('-\t%d\t%d\t%d' % (a, b, wrap(a - b)))
        print('*\t%d\t%d\t%d' % (a, b, wrap(a * b)))
        if b == 0:
            print('/\t%d\t%d\tdivisao por zero' % (a, b))
            print('rem\t%d\t%d\tdivisao por zero' % (a, b))
        else:
            q = trunc_div(a, b)
            print('/\t%d\t%d\t%d' % (a, b, wrap(q)))
            print('rem\t%d\t%d\t%d' % (a, b, wrap(a - q * b)))
