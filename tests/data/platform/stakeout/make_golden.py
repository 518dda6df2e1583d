#!/usr/bin/python3
"""The stake-out files of record.txt as field equipment must receive them, made here from the
format alone (not from the program): two_stations.csv and two_stations.dxf, every line ended by
CR LF. A record line of fewer than five fields (the empty description) is left out of both."""
import os

HEAD = ["0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1009", "9", "$PDMODE", "70", "3",
        "9", "$PDSIZE", "40", "0.3", "0", "ENDSEC", "0", "SECTION", "2", "TABLES", "0", "TABLE",
        "2", "LAYER", "70", "2", "0", "LAYER", "2", "LOCACAO-PONTOS", "70", "0", "62", "6",
        "6", "CONTINUOUS", "0", "LAYER", "2", "LOCACAO-TEXTO", "70", "0", "62", "7", "6", "CONTINUOUS",
        "0", "ENDTAB", "0", "ENDSEC", "0", "SECTION", "2", "ENTITIES"]


def rows(record):
    for line in record.split("\n"):
        fields = line.split(";")
        if line.endswith(";"):
            fields.pop()
        if len(fields) >= 5:
            yield fields


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "record.txt"), newline="") as f:
        record = f.read()
    csv = ["Ponto,Norte,Este,Cota,Descricao"]
    dxf = list(HEAD)
    for f in rows(record):
        csv.append(",".join(f[:5]))
        e, n, z = float(f[2]), float(f[1]), f[3]
        dxf += ["0", "POINT", "8", "LOCACAO-PONTOS", "10", "%.4f" % e, "20", "%.4f" % n, "30", z]
        dxf += ["0", "TEXT", "8", "LOCACAO-TEXTO", "10", "%.4f" % (e + 0.15), "20", "%.4f" % (n + 0.1), "30", z,
                "40", "0.2", "1", f[0]]
        dxf += ["0", "TEXT", "8", "LOCACAO-TEXTO", "10", "%.4f" % (e + 0.15), "20", "%.4f" % (n - 0.18), "30", z,
                "40", "0.15", "1", z + "  " + f[4]]
    dxf += ["0", "ENDSEC", "0", "EOF"]
    for name, lines in (("two_stations.csv", csv), ("two_stations.dxf", dxf)):
        with open(os.path.join(here, name), "w", newline="") as out:
            out.write("".join(line + "\r\n" for line in lines))


if __name__ == "__main__":
    main()
