#!/usr/bin/env python3
"""Writes the bill template app/ReportZahlschein.fr3 in the report facility's
JSON format, with its two pictures (empty-amount corner marks, Swiss cross)
drawn here as small PNGs and embedded. Standard library only.

    python3 app/tools/make_zahlschein_template.py app/ReportZahlschein.fr3
    python3 app/tools/make_zahlschein_template.py --check app/ReportZahlschein.fr3

With --check nothing is written: the exit code tells whether the file is byte for
byte what this script makes, so a hand edit of the template cannot go unnoticed.
"""

import base64
import json
import struct
import sys
import zlib


def png(width, height, dark):
    """Black-and-white PNG; dark(x, y) tells which pixels are black."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.append(0 if dark(x, y) else 255)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)  # 8-bit grey
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
            + chunk(b"IEND", b""))


def corner_marks():
    # 140 x 47, white, an L-shaped mark in each corner.
    w, h, arm, thick = 140, 47, 14, 2

    def dark(x, y):
        near_x = x < arm or x >= w - arm
        near_y = y < arm or y >= h - arm
        edge_x = x < thick or x >= w - thick
        edge_y = y < thick or y >= h - thick
        return (edge_x and near_y) or (edge_y and near_x)

    return png(w, h, dark)


def swiss_cross():
    # 140 x 140: a white frame line, a black square, a white cross in the flag's
    # proportions (arms 6/32 wide, 20/32 across).
    size, frame = 140, 6
    inner = size - 2 * frame
    arm = inner * 6 / 32
    span = inner * 20 / 32
    centre = size / 2

    def dark(x, y):
        if x < frame or y < frame or x >= size - frame or y >= size - frame:
            return False
        cx, cy = x + 0.5 - centre, y + 0.5 - centre
        in_bar_h = abs(cy) < arm / 2 and abs(cx) < span / 2
        in_bar_v = abs(cx) < arm / 2 and abs(cy) < span / 2
        return not (in_bar_h or in_bar_v)

    return png(size, size, dark)


def field(name):
    return '[Zahlschein."%s"]' % name


def text(name, left, top, width, height, size, shows, bold=False, wrap=True, align="Left"):
    return {"Name": name, "Kind": "Text", "Left": left, "Top": top, "Width": width, "Height": height,
            "Visible": True, "Text": shows, "Font": {"Name": "Arial", "Size": size, "Bold": bold},
            "HAlign": align, "WordWrap": wrap, "Clipped": wrap}


def picture(name, left, top, width, height, data=b"", stretched=False, center=False, transparent_white=False):
    return {"Name": name, "Kind": "Picture", "Left": left, "Top": top, "Width": width, "Height": height,
            "Visible": True, "File": "", "Data": base64.b64encode(data).decode("ascii"),
            "Stretched": stretched, "Center": center, "TransparentWhite": transparent_white}


def header_objects():
    return [
        text("Memo13", 37.80, 43.90, 298.58, 15.12, 10, field("AbsenderName")),
        text("Memo16", 37.80, 64.68, 298.58, 15.12, 10, field("AbsenderZeile2")),
        text("Memo14", 37.80, 85.35, 298.58, 15.12, 10, field("AbsenderZeile3")),
        text("Memo6", 380.72, 19.12, 336.38, 18.90, 8, "Rechnungsdaten für QR-Code", bold=True),
        text("Memo10", 380.73, 43.57, 136.06, 18.90, 10, "Rechnungs-Nummer:"),
        text("Memo3", 517.13, 43.68, 200.31, 18.90, 10, field("DruckNr")),
        text("Memo11", 380.73, 62.47, 37.80, 18.90, 10, "vom:"),
        text("Memo4", 422.73, 62.57, 294.80, 18.90, 10, field("RechnungsDatum")),
        text("Memo7", 380.73, 81.47, 49.13, 18.90, 10, "CHF"),
        text("AbsenderZeile3", 434.65, 81.47, 283.46, 18.90, 10, field("TotalBetrag"), wrap=False),
        text("Memo8", 380.72, 114.72, 136.06, 15.12, 8, "Zahlbar durch", bold=True),
        text("AbsenderZeile1", 380.72, 135.18, 340.16, 18.90, 10, field("KundenName"), wrap=False),
        text("Memo2", 380.72, 154.08, 340.16, 18.90, 10, field("KundenStrasse")),
        text("AbsenderZeile2", 380.72, 172.98, 340.16, 18.90, 10, field("KundenPlzOrtschaft"), wrap=False),
    ]


def footer_objects(marks, cross):
    line = {"Name": "Line1", "Kind": "Line", "Left": 213.54, "Top": 0, "Width": 0, "Height": 377.95,
            "Visible": True, "LineStyle": "Dot", "LineWidth": 1}
    qr = {"Name": "Barcode2D1", "Kind": "QRCode", "Left": 232.33, "Top": 64.25, "Width": 173.86,
          "Height": 173.86, "Visible": True, "Text": ""}
    receipt = [
        text("TitelEmpfangsschein", 0, 18.78, 196.54, 22.68, 11, "Empfangsschein", bold=True),
        text("SubtitelKontoZahlbarAn1", 0, 45.57, 196.54, 11.34, 6, "Konto / Zahlbar an", bold=True),
        text("QRIban1", 0, 56.69, 202.20, 15.12, 8, field("EmpfaengerIBAN")),
        text("EmpfaengerNameE1", 0, 72.81, 202.20, 15.12, 8, field("AbsenderName")),
        text("EmpfaengerZeileE2", 0, 88.93, 202.20, 15.12, 8, field("AbsenderZeile2")),
        text("EmpfaengerZeileE3", 0, 105.05, 202.20, 15.12, 8, field("AbsenderZeile3")),
        text("SubTitelReferenz1", 0, 134.28, 202.20, 11.34, 6, "Referenz", bold=True),
        text("Referenz1", 0, 145.40, 202.20, 15.12, 8, field("ReferenzNr")),
        text("Memo1", 0, 175.86, 202.20, 15.12, 6, "Zahlbar durch", bold=True),
        text("KundenName1", 0, 187.54, 202.20, 15.12, 8, field("KundenName")),
        text("KundenStrasse1", 0, 203.65, 202.20, 15.12, 8, field("KundenStrasse")),
        text("KundenPlzOrt1", 0, 219.77, 202.20, 15.12, 8, field("KundenPlzOrtschaft")),
        text("SubTitelWaehrung1", 0, 260.79, 49.13, 15.12, 6, "Währung", bold=True),
        text("SubTitelBetrag1", 48.03, 260.79, 34.02, 15.12, 6, "Betrag", bold=True),
        text("Waehrung1", 0, 275.36, 49.13, 15.12, 8, "CHF"),
        text("TotalBetrag1", 48.03, 275.36, 60.47, 15.12, 8, field("TotalBetrag")),
        picture("LeerBetragRahmen1", 77.47, 264.79, 124.72, 41.57, marks, stretched=True),
        text("SubTitelAnnahmestelle", 132.28, 311.05, 64.25, 60.47, 6, "Annahmestelle", bold=True, align="Right"),
    ]
    payment = [
        text("TitelZahlteil", 232.33, 18.78, 173.86, 22.68, 11, "Zahlteil", bold=True),
        qr,
        picture("PictureSchweizerKreuz", 306.14, 137.95, 26.46, 26.46, cross, stretched=True),
        text("SubTitelWaehrung2", 232.33, 260.79, 64.25, 15.12, 8, "Währung", bold=True),
        text("SubTitelBetrag2", 308.01, 260.79, 94.49, 15.12, 8, "Betrag", bold=True),
        text("Waehrung2", 232.33, 278.36, 49.13, 18.90, 10, "CHF"),
        text("TotalBetrag2", 308.01, 278.36, 94.49, 18.90, 10, field("TotalBetrag")),
        picture("LeerBetragRahmen2", 271.91, 275.46, 139.84, 49.13, marks),
        text("SubtitelKontoZahlbarAn2", 426.09, 18.78, 154.96, 15.12, 8, "Konto / Zahlbar an", bold=True),
        text("QRIban2", 426.09, 35.46, 323.15, 18.90, 10, field("EmpfaengerIBAN")),
        text("EmpfaengerNameZ1", 426.09, 54.35, 323.15, 18.90, 10, field("AbsenderName")),
        text("EmpfaengerZeileZ2", 426.09, 73.25, 323.15, 18.90, 10, field("AbsenderZeile2")),
        text("EmpfaengerZeileZ3", 426.09, 92.15, 323.15, 18.90, 10, field("AbsenderZeile3")),
        text("SubTitelReferenz2", 426.09, 125.72, 154.96, 15.12, 8, "Referenz", bold=True),
        text("Referenz2", 426.09, 141.62, 323.15, 18.90, 10, field("ReferenzNr")),
        text("SubTitelZusatzInfo2", 426.09, 175.42, 154.96, 15.12, 8, "Zusätzliche Informationen", bold=True),
        text("MemoRechnungsNummer", 426.09, 192.76, 136.06, 18.90, 10, "Rechnungs-Nummer:"),
        text("ZusatzInfoFirst2", 564.81, 192.76, 183.31, 18.90, 10, field("DruckNr")),
        text("MemoVom", 426.09, 211.65, 34.02, 18.90, 10, "vom:"),
        text("ZusatzInfoSecond2", 465.41, 211.65, 281.57, 18.90, 10, field("RechnungsDatum")),
        text("SubTitelZahlbarDurch2", 426.09, 244.67, 154.96, 15.12, 8, "Zahlbar durch", bold=True),
        text("KundenName2", 426.09, 259.89, 323.15, 18.90, 10, field("KundenName")),
        text("KundenStrasse2", 426.09, 278.79, 323.15, 18.90, 10, field("KundenStrasse")),
        text("KundenPlzOrt2", 426.09, 297.69, 323.15, 18.90, 10, field("KundenPlzOrtschaft")),
    ]
    return [line] + receipt + payment


def template():
    marks, cross = corner_marks(), swiss_cross()
    bands = [
        {"Name": "PageHeader1", "Kind": "PageHeader", "Top": 18.90, "Height": 200.31, "Frame": "LTRB",
         "FrameStyle": "Solid", "FrameWidth": 1, "Objects": header_objects()},
        {"Name": "MasterData1", "Kind": "MasterData", "Top": 279.69, "Height": 347.72, "Frame": "",
         "FrameStyle": "Solid", "FrameWidth": 1,
         "Objects": [picture("WerbeBild", 37.80, 4.00, 680.32, 340.16, center=True, transparent_white=True)]},
        {"Name": "PageFooter1", "Kind": "PageFooter", "Top": 687.87, "Height": 377.95, "Frame": "T",
         "FrameStyle": "Dot", "FrameWidth": 1, "Objects": footer_objects(marks, cross)},
    ]
    page = {"Name": "Page1", "PaperWidth": 210, "PaperHeight": 297, "PaperSize": 9, "LeftMargin": 5.5,
            "RightMargin": 5.5, "TopMargin": 10, "BottomMargin": 5, "Bin": -1, "BinOtherPages": -1,
            "Bands": bands}
    return {"Format": "LumoReport", "Version": 1, "Pages": [page]}


def template_bytes():
    return (json.dumps(template(), ensure_ascii=False, indent=1) + "\n").encode("utf-8")


def main():
    args = sys.argv[1:]
    if len(args) == 2 and args[0] == "--check":
        with open(args[1], "rb") as existing:
            if existing.read() != template_bytes():
                sys.exit("%s differs from what make_zahlschein_template.py makes" % args[1])
        return
    if len(args) != 1:
        sys.exit("usage: make_zahlschein_template.py [--check] TEMPLATE")
    with open(args[0], "wb") as out:
        out.write(template_bytes())


if __name__ == "__main__":
    main()
