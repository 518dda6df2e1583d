#!/usr/bin/python3
# Writes the damaged copies of broken/ from the files of good/ (plain byte edits, no library).
# Run after make_fixtures.py: /usr/bin/python3 tests/data/dxf/make_broken.py
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def good(name):
    with open(os.path.join(HERE, "good", name), "rb") as f:
        return f.read()


def write(name, data):
    with open(os.path.join(HERE, "broken", name), "wb") as f:
        f.write(data)


def entities(body):
    return b"0\nSECTION\n2\nENTITIES\n" + body + b"0\nENDSEC\n0\nEOF\n"


r2000 = good("r2000_entities.dxf")
r12 = good("r12_entities.dxf")
tin = good("tin_faces.dxf")

# Cut inside a line of the ENTITIES section, and cut right after a code line (its value missing).
write("truncated_late.dxf", r2000[: len(r2000) * 3 // 4])
cut = tin.rfind(b"\n 10\n", 0, len(tin) * 2 // 3)
write("truncated_after_code.dxf", tin[: cut + 5])
# No EOF object and no closing ENDSEC.
write("missing_eof.dxf", r12[: r12.rfind(b"ENDSEC")].rstrip(b"0\r\n ") + b"\n")
# A code line that is not a number, at line 7 of the file.
lines = r12.split(b"\n")
lines[6] = b"abc"
write("bad_code_line.dxf", b"\n".join(lines))
# The sentinel of a binary DXF followed by binary groups.
write("binary.dxf", b"AutoCAD Binary DXF\r\n\x1a\x00" + bytes(range(256)) * 4)
# Counts far beyond the pairs that follow them.
write("huge_counts.dxf", entities(
    b"0\nHATCH\n8\nH\n2\nX\n70\n0\n91\n2000000000\n92\n2\n72\n1\n93\n2000000000\n10\n0\n20\n0\n42\n1\n"
    b"92\n1\n93\n999999999\n72\n4\n94\n3\n95\n2000000000\n96\n2000000000\n40\n0\n"
    b"78\n2000000000\n53\n0\n79\n2000000000\n49\n1\n"
    b"0\nLWPOLYLINE\n90\n2000000000\n10\n0\n20\n0\n10\n1\n20\n1\n"
    b"0\nSPLINE\n71\n2000000000\n72\n2000000000\n73\n2000000000\n10\n0\n10\n1\n"
    b"0\nLINE\n10\n1\n"))
# Coordinates that are not numbers or too large, next to one good line.
write("bad_coordinates.dxf", entities(
    b"0\nLINE\n10\nnan\n0\nLINE\n20\n1e400\n0\nCIRCLE\n40\ninf\n0\nLINE\n10\n2e10\n"
    b"0\n3DFACE\n10\nnan\n0\nINSERT\n2\nB\n42\nnan\n0\nLINE\n11\n5\n"))
# A POLYLINE whose SEQEND is missing, and an INSERT whose attributes never end.
write("missing_seqend.dxf", entities(
    b"0\nPOLYLINE\n70\n0\n0\nVERTEX\n10\n0\n0\nVERTEX\n10\n1\n0\nLINE\n11\n1\n"
    b"0\nINSERT\n2\nB\n66\n1\n0\nATTRIB\n2\nT\n1\nv\n0\nPOINT\n10\n3\n"))
# Text in Windows-1252 bytes ("Ação – €") inside an otherwise ASCII file.
write("cp1252_text.dxf", b"0\nSECTION\n2\nHEADER\n9\n$DWGCODEPAGE\n3\nANSI_1252\n0\nENDSEC\n" +
      entities(b"0\nTEXT\n1\nA\xe7\xe3o \x96 \x80\n"))
# Four 3DFACEs spanning nine billion metres, within the coordinate limit: the contours of the
# surface they make run over billions of metres.
faces = b""
for i in range(2):
    for j in range(2):
        x0, x1 = i * 4.5e9, (i + 1) * 4.5e9
        y0, y1 = j * 5.0, (j + 1) * 5.0
        corners = [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]
        faces += b"0\n3DFACE\n8\nTERRENO\n"
        for k, (x, y) in enumerate(corners):
            faces += b"%d\n%.1f\n%d\n%.1f\n%d\n%.1f\n" % (10 + k, x, 20 + k, y, 30 + k, 800 + 10 * y)
write("far_faces.dxf", entities(faces))
# The ENTITIES section without its "0 SECTION" opener: its name follows the end of BLOCKS.
opener = r12.find(b"  0\nSECTION\n  2\nENTITIES\n")
assert opener > 0
write("missing_entities_opener.dxf", r12[:opener] + r12[opener + len(b"  0\nSECTION\n"):])
# Objects after the last section's end, outside every section: left out and counted.
write("objects_outside_sections.dxf",
      b"0\nSECTION\n2\nENTITIES\n0\nLINE\n11\n1\n0\nENDSEC\n0\nLINE\n11\n2\n"
      b"0\nPOLYLINE\n0\nVERTEX\n10\n1\n0\nVERTEX\n10\n2\n0\nSEQEND\n0\nEOF\n")
