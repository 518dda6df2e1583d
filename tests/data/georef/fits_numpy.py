#!/usr/bin/python3
# Least-squares fits of the control-point pairs below with numpy's lstsq, as the table the
# georeferencing test compares with:  fits_numpy.py table.txt
# Affine: X = a x + b y + c, Y = d x + e y + f. Polynomial: in u = (x - cx)/s, v = (y - cy)/s
# with the sources' centroid and largest distance from it, the destinations normalised the same
# way, terms 1, u, v, u^2, uv, v^2. Each line: method, then the coefficients, then the RMS.
import sys
import numpy as np

src = np.array([[100.0, 200.0], [350.0, 180.0], [420.0, 460.0], [130.0, 520.0], [260.0, 330.0],
                [300.0, 610.0], [60.0, 380.0], [480.0, 250.0]])
dst = np.array([[500123.41, 7400210.12], [500371.95, 7400178.33], [500448.62, 7400455.01],
                [500161.02, 7400522.87], [500286.44, 7400329.95], [500331.20, 7400609.61],
                [500089.37, 7400384.48], [500502.88, 7400245.70]])
out = ["# made by fits_numpy.py with numpy %s" % np.__version__]
A = np.column_stack([src[:, 0], src[:, 1], np.ones(len(src))])
cx, _, _, _ = np.linalg.lstsq(A, dst[:, 0], rcond=None)
cy, _, _, _ = np.linalg.lstsq(A, dst[:, 1], rcond=None)
r = np.hypot(A @ cx - dst[:, 0], A @ cy - dst[:, 1])
out.append("affine " + " ".join("%.12f" % v for v in list(cx) + list(cy)) + " %.12f" % np.sqrt(np.mean(r * r)))
c = src.mean(axis=0)
s = np.max(np.hypot(src[:, 0] - c[0], src[:, 1] - c[1]))
u, v = (src[:, 0] - c[0]) / s, (src[:, 1] - c[1]) / s
B = np.column_stack([np.ones(len(src)), u, v, u * u, u * v, v * v])
px, _, _, _ = np.linalg.lstsq(B, (dst[:, 0] - c[0]) / s, rcond=None)
py, _, _, _ = np.linalg.lstsq(B, (dst[:, 1] - c[1]) / s, rcond=None)
r = np.hypot(s * (B @ px) + c[0] - dst[:, 0], s * (B @ py) + c[1] - dst[:, 1])
out.append("polynomial " + " ".join("%.12f" % v for v in list(px) + list(py)) + " %.12f" % np.sqrt(np.mean(r * r)))
open(sys.argv[1], "w").write("\n".join(out) + "\n")
