#!/usr/bin/python3
# The corridor volume table as ezdxf reads it from the program's DXF, against the cells Python
# computes itself from the corridor's station rows. volume_table_rows.csv holds the rows the
# program's rebuild gave (station, cut area, fill area, in full precision; written by
# tests/design/corridor/corridor_table_peer_test.cpp), volume_table.dxf the table QUADROCORREDOR
# drew of them. This script recomputes the average-end volumes and their running sums, formats
# every cell as the table does ("%.2f" areas, "%.1f" volumes with the decimal comma, the station as "%d+%.2f" of 20 m
# stations, the total and the balance) and looks each text up among the DXF's TEXT entities on
# layer TABELAS. Writes volume_table.ezdxf.txt: the CRC-32 of the DXF, the audit, the number of
# cells looked up and of those missing, then every computed cell.
# Run: /usr/bin/python3 make_volume_table_peer.py [dxf] [csv] [table]
import sys, zlib
import ezdxf

src = sys.argv[1] if len(sys.argv) > 1 else "volume_table.dxf"
rows_csv = sys.argv[2] if len(sys.argv) > 2 else "volume_table_rows.csv"
dst = sys.argv[3] if len(sys.argv) > 3 else "volume_table.ezdxf.txt"
data = open(src, "rb").read()
doc = ezdxf.read(open(src, "rt", encoding="cp1252", errors="replace"))
auditor = doc.audit()
texts = {}
for e in doc.modelspace().query("TEXT"):
    if e.dxf.layer == "TABELAS":
        texts[e.dxf.text] = texts.get(e.dxf.text, 0) + 1

rows = []
for line in open(rows_csv):
    line = line.strip()
    if not line or line.startswith("#"):
        continue
    s, a, f = (float(v) for v in line.split(";"))
    rows.append((s, a, f))

def comma(text):
    # the table's figures carry the decimal comma a Brazilian reads; the station keeps its point
    return text.replace(".", ",")

def station(s):
    whole = int(s // 20)
    return "%d+%.2f" % (whole, s - whole * 20)

cells = []
cut_sum = fill_sum = 0.0
prev = None
for s, a, f in rows:
    vc = vf = 0.0
    if prev is not None:
        d = s - prev[0]
        vc = (a + prev[1]) / 2 * d
        vf = (f + prev[2]) / 2 * d
    cut_sum += vc
    fill_sum += vf
    cells += [station(s)] + [comma(c) for c in ("%.2f" % a, "%.2f" % f, "%.1f" % vc, "%.1f" % vf, "%.1f" % cut_sum,
                                                 "%.1f" % fill_sum)]
    prev = (s, a, f)
cells += ["TOTAL", comma("%.1f" % cut_sum), comma("%.1f" % fill_sum), comma("%.1f" % (cut_sum - fill_sum)),
          "(sobra)" if cut_sum >= fill_sum else "(falta)"]
missing = [c for c in cells if c not in texts]
lines = ["# made by make_volume_table_peer.py with ezdxf %s" % ezdxf.__version__,
         "CRC32 %08x" % (zlib.crc32(data) & 0xffffffff),
         "audit errors %d" % len(auditor.errors),
         "cells %d" % len(cells),
         "missing %d" % len(missing)]
lines += ["missing-cell %s" % c for c in missing]
lines += ["cell %s" % c for c in cells]
open(dst, "w").write("\n".join(lines) + "\n")
