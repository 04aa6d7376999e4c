#!/usr/bin/env python3
"""Writes the bill template app/ReportZahlschein.fr3 in the report facility's
JSON format. The Swiss cross, corner marks and scissors are vector paths.
Standard library only.

Sizes of the QR-bill's own elements follow the Swiss QR-bill style guide:
corner-mark fields of 30 x 10 mm (receipt amount), 40 x 15 mm (payment-part
amount), 52 x 20 mm and 65 x 25 mm (debtor fields), drawn with 0.75 pt lines and
3 mm arms; the separation lines run across the sheet and to its bottom edge,
each with a scissors symbol, as a bill sent as PDF has no perforation.

    python3 app/tools/make_zahlschein_template.py app/ReportZahlschein.fr3
    python3 app/tools/make_zahlschein_template.py --check app/ReportZahlschein.fr3

With --check nothing is written: the exit code tells whether the file is byte for
byte what this script makes, so a hand edit of the template cannot go unnoticed.
"""

import base64
import json
import math
import sys

UNITS_PER_MM = 96 / 25.4  # report units (1/96 inch) per millimetre
UNITS_PER_PT = 96 / 72

# The page: left margin 5.5 mm, bottom margin 5 mm; the footer band (the
# QR-bill) is 100 mm high and ends on the bottom margin, 192 mm from the top.
LEFT_MARGIN_MM = 5.5
FOOTER_HEIGHT = 377.95  # units
HEADER_HEIGHT = 200.31  # units, the framed invoice block
BOTTOM_MARGIN_MM = 5


def mm(value):
    """Millimetres as report units, rounded to 1/100 unit."""
    return round(value * UNITS_PER_MM, 2)


def sheet_x(x_mm):
    """A distance from the sheet's left edge as a band position (units)."""
    return mm(x_mm - LEFT_MARGIN_MM)


def number(value):
    return ("%.2f" % value).rstrip("0").rstrip(".")


def path_text(steps):
    """Path steps [(command, [x, y, ...]), ...] in the report's path form."""
    return " ".join(" ".join([cmd] + [number(v) for v in points]) for cmd, points in steps)


def corner_marks(width, height):
    """Four L-shaped marks of 3 mm arms, 0.75 pt lines, whose ink just fills the
    field: the lines run half their width inside its edges."""
    arm, half = mm(3), 0.75 * UNITS_PER_PT / 2
    left, top, right, bottom = half, half, width - half, height - half
    steps = []
    for (cx, cy, dx, dy) in ((left, top, 1, 1), (right, top, -1, 1), (left, bottom, 1, -1),
                             (right, bottom, -1, -1)):
        steps += [("M", [cx, cy + dy * (arm - half)]), ("L", [cx, cy]), ("L", [cx + dx * (arm - half), cy])]
    return path_text(steps)


def circle(cx, cy, r, clockwise):
    """A circle of four cubic curves; the way round decides, under the non-zero
    fill rule, whether it fills or cuts a hole."""
    k = 0.5523 * r
    if clockwise:
        pts = [(cx + r, cy), (cx, cy + r), (cx - r, cy), (cx, cy - r)]
        ctl = [((cx + r, cy + k), (cx + k, cy + r)), ((cx - k, cy + r), (cx - r, cy + k)),
               ((cx - r, cy - k), (cx - k, cy - r)), ((cx + k, cy - r), (cx + r, cy - k))]
    else:
        pts = [(cx + r, cy), (cx, cy - r), (cx - r, cy), (cx, cy + r)]
        ctl = [((cx + r, cy - k), (cx + k, cy - r)), ((cx - k, cy - r), (cx - r, cy - k)),
               ((cx - r, cy + k), (cx - k, cy + r)), ((cx + k, cy + r), (cx + r, cy + k))]
    steps = [("M", list(pts[0]))]
    for i in range(4):
        (c1, c2), end = ctl[i], pts[(i + 1) % 4]
        steps.append(("C", [*c1, *c2, *end]))
    return steps + [("Z", [])]


SCISSORS_LENGTH, SCISSORS_HEIGHT = 20.0, 12.0  # units (5.3 x 3.2 mm)


def scissors(vertical):
    """Open scissors, blades pointing right (or down when vertical): two finger
    rings and two tapering blades crossing at the pivot."""
    steps = []
    for cy in (3.0, 9.0):
        steps += circle(4.0, cy, 3.0, True) + circle(4.0, cy, 1.8, False)
    for (hx, hy), (tx, ty) in (((6.4, 4.6), (20.0, 8.2)), ((6.4, 7.4), (20.0, 3.8))):
        dx, dy = tx - hx, ty - hy
        length = math.hypot(dx, dy)
        nx, ny = -dy / length * 0.9, dx / length * 0.9
        steps += [("M", [hx + nx, hy + ny]), ("L", [tx, ty]), ("L", [hx - nx, hy - ny]), ("Z", [])]
    if vertical:
        turned = []
        for cmd, points in steps:
            pairs = [(SCISSORS_HEIGHT - points[i + 1], points[i]) for i in range(0, len(points), 2)]
            turned.append((cmd, [v for pair in pairs for v in pair]))
        steps = turned
    return path_text(steps)


CROSS_SIZE = mm(7)  # the Swiss cross with its white frame, units


def swiss_cross():
    """The Swiss cross as (frame, cross) path data: a white square of 7 mm, and
    over it a black square inset by a thin frame line with the flag's white
    cross (arms 6/32 wide, 20/32 across) cut out of it. The cross runs the other
    way round than the square, so that under the non-zero rule it is a hole and
    the white frame shows through."""
    size = CROSS_SIZE
    frame = size * 6 / 140  # 0.3 mm
    inner = size - 2 * frame
    a, h, c = inner * 6 / 32 / 2, inner * 20 / 32 / 2, size / 2

    def square(lo, hi):
        return [("M", [lo, lo]), ("L", [hi, lo]), ("L", [hi, hi]), ("L", [lo, hi]), ("Z", [])]

    outline = [(c - a, c - h), (c + a, c - h), (c + a, c - a), (c + h, c - a), (c + h, c + a),
               (c + a, c + a), (c + a, c + h), (c - a, c + h), (c - a, c + a), (c - h, c + a),
               (c - h, c - a), (c - a, c - a)]
    outline.reverse()
    cross = [("M", list(outline[0]))] + [("L", list(p)) for p in outline[1:]] + [("Z", [])]
    return path_text(square(0, size)), path_text(square(frame, size - frame) + cross)


def field(name):
    return '[Zahlschein."%s"]' % name


def text(name, left, top, width, height, size, shows, bold=False, wrap=True, align="Left", visible=True):
    """A text object; wrap=False: one line that runs on past the object's edge
    (to the left when right-aligned), for fixed texts whose translations are
    longer than the German."""
    return {"Name": name, "Kind": "Text", "Left": left, "Top": top, "Width": width, "Height": height,
            "Visible": visible, "Text": shows, "Font": {"Name": "Arial", "Size": size, "Bold": bold},
            "HAlign": align, "WordWrap": wrap, "Clipped": wrap}


def formatted(obj, display_format):
    obj["DisplayFormat"] = display_format
    return obj


ACCOUNT = {"Kind": "Blocks", "BlockSize": 4}
AMOUNT = {"Kind": "Number", "Decimals": 2, "ThousandSeparator": " "}


def path(name, left, top, width, height, data, fill=False, visible=True, color=None):
    obj = {"Name": name, "Kind": "Path", "Left": left, "Top": top, "Width": width, "Height": height,
           "Visible": visible, "Path": data, "Fill": fill, "LineStyle": "Solid",
           "LineWidth": 0.75 * UNITS_PER_PT}
    if color:
        obj["Color"] = color
    return obj


def corner_field(name, left, top, width_mm, height_mm, visible=True):
    width, height = mm(width_mm), mm(height_mm)
    return path(name, left, top, width, height, corner_marks(width, height), visible=visible)


def line(name, left, top, width, height):
    return {"Name": name, "Kind": "Line", "Left": left, "Top": top, "Width": width, "Height": height,
            "Visible": True, "LineStyle": "Dot", "LineWidth": 1}


def picture(name, left, top, width, height, data=b"", stretched=False, center=False, transparent_white=False):
    return {"Name": name, "Kind": "Picture", "Left": left, "Top": top, "Width": width, "Height": height,
            "Visible": True, "File": "", "Data": base64.b64encode(data).decode("ascii"),
            "Stretched": stretched, "Center": center, "TransparentWhite": transparent_white}


def header_objects():
    left_column = [
        text("Memo13", 37.80, 43.90, 298.58, 15.12, 10, field("AbsenderName")),
        text("Memo16", 37.80, 64.68, 298.58, 15.12, 10, field("AbsenderZeile2")),
        text("Memo14", 37.80, 85.35, 298.58, 15.12, 10, field("AbsenderZeile3")),
    ]
    debtor = [
        text("Memo8", 380.72, 114.72, 136.06, 15.12, 8, "Zahlbar durch", bold=True),
        text("AbsenderZeile1", 380.72, 135.18, 340.16, 18.90, 10, field("KundenName")),
        text("Memo2", 380.72, 154.08, 340.16, 18.90, 10, field("KundenStrasse")),
        text("AbsenderZeile2", 380.72, 172.98, 340.16, 18.90, 10, field("KundenPlzOrtschaft")),
    ]
    return left_column + [
        text("Memo6", 380.72, 19.12, 336.38, 18.90, 8, "Rechnungsdaten für QR-Code", bold=True),
        text("Memo10", 380.73, 43.57, 136.06, 18.90, 10, "Rechnungs-Nummer:"),
        text("Memo3", 517.13, 43.68, 200.31, 18.90, 10, field("DruckNr")),
        text("Memo11", 380.73, 62.47, 37.80, 18.90, 10, "vom:"),
        text("Memo4", 422.73, 62.57, 294.80, 18.90, 10, field("RechnungsDatum")),
        text("Memo7", 380.73, 81.47, 49.13, 18.90, 10, "CHF"),
        formatted(text("AbsenderZeile3", 434.65, 81.47, 283.46, 18.90, 10, field("TotalBetrag"), wrap=False),
                  AMOUNT),
    ] + debtor


# Receipt: its information section ends 68 mm below the cut line (units from the
# band's top), the payment part's 90 mm below it.
RECEIPT_INFO_END = mm(68)
PAYMENT_INFO_END = mm(90)


def footer_objects():
    # The cut lines run across the whole sheet and from it to the bottom edge.
    cut = line("LinieTrennung", sheet_x(0), 0, mm(210), 0)
    line1 = line("Line1", 213.54, 0, 0, FOOTER_HEIGHT + mm(BOTTOM_MARGIN_MM))
    scissors_cut = path("SchereTrennung", sheet_x(5), -SCISSORS_HEIGHT / 2, SCISSORS_LENGTH, SCISSORS_HEIGHT,
                        scissors(False), fill=True)
    scissors_line1 = path("SchereLine1", 213.54 - SCISSORS_HEIGHT / 2, mm(3), SCISSORS_HEIGHT,
                          SCISSORS_LENGTH, scissors(True), fill=True)
    qr = {"Name": "Barcode2D1", "Kind": "QRCode", "Left": 232.33, "Top": 64.25, "Width": 173.86,
          "Height": 173.86, "Visible": True, "Text": ""}
    # The Swiss cross lies on the QR code's centre, drawn over it.
    cross_left = round(qr["Left"] + (qr["Width"] - CROSS_SIZE) / 2, 2)
    cross_top = round(qr["Top"] + (qr["Height"] - CROSS_SIZE) / 2, 2)
    cross_frame, cross = swiss_cross()
    # Without a debtor the payer writes name and address into a marked field
    # that ends with the information section.
    receipt_field_top = round(RECEIPT_INFO_END - mm(20), 2)
    payment_field_top = round(PAYMENT_INFO_END - mm(25), 2)
    receipt_info = [
        text("QRIban1", 0, 56.69, 202.20, 15.12, 8, field("EmpfaengerIBAN")),
        text("EmpfaengerNameE1", 0, 72.81, 202.20, 15.12, 8, field("AbsenderName")),
        text("EmpfaengerZeileE2", 0, 88.93, 202.20, 15.12, 8, field("AbsenderZeile2")),
        text("EmpfaengerZeileE3", 0, 105.05, 202.20, 15.12, 8, field("AbsenderZeile3")),
        text("SubTitelReferenz1", 0, 134.28, 202.20, 11.34, 6, "Referenz", bold=True),
        text("Referenz1", 0, 145.40, 202.20, 15.12, 8, field("ReferenzNr")),
        text("ZahlbarDurchLeerTitel1", 0, round(receipt_field_top - 11.34, 2), 202.20, 11.34, 6,
             "Zahlbar durch (Name/Adresse)", bold=True, visible=False),
        text("Memo1", 0, 175.86, 202.20, 15.12, 6, "Zahlbar durch", bold=True),
        corner_field("ZahlbarDurchLeerRahmen1", sheet_x(5), receipt_field_top, 52, 20, visible=False),
        text("KundenName1", 0, 187.54, 202.20, 15.12, 8, field("KundenName")),
        text("KundenStrasse1", 0, 203.65, 202.20, 15.12, 8, field("KundenStrasse")),
        text("KundenPlzOrt1", 0, 219.77, 202.20, 15.12, 8, field("KundenPlzOrtschaft")),
    ]
    receipt_info[0] = formatted(receipt_info[0], ACCOUNT)
    receipt = [text("TitelEmpfangsschein", 0, 18.78, 196.54, 22.68, 11, "Empfangsschein", bold=True),
               text("SubtitelKontoZahlbarAn1", 0, 45.57, 196.54, 11.34, 6, "Konto / Zahlbar an", bold=True)
               ] + receipt_info + [
        text("SubTitelWaehrung1", 0, 260.79, 49.13, 15.12, 6, "Währung", bold=True),
        text("SubTitelBetrag1", 48.03, 260.79, 34.02, 15.12, 6, "Betrag", bold=True, wrap=False),
        text("Waehrung1", 0, 275.36, 49.13, 15.12, 8, "CHF"),
        formatted(text("TotalBetrag1", 48.03, 275.36, 100.0, 15.12, 8, field("TotalBetrag"), wrap=False), AMOUNT),
        # 30 x 10 mm, ending on the receipt's 5 mm margin to the cut line.
        corner_field("LeerBetragRahmen1", sheet_x(62 - 5 - 30), 264.79, 30, 10),
        text("SubTitelAnnahmestelle", 132.28, 311.05, 64.25, 60.47, 6, "Annahmestelle", bold=True, align="Right",
             wrap=False),
    ]
    payment_info = [
        text("QRIban2", 426.09, 35.46, 323.15, 18.90, 10, field("EmpfaengerIBAN")),
        text("EmpfaengerNameZ1", 426.09, 54.35, 323.15, 18.90, 10, field("AbsenderName")),
        text("EmpfaengerZeileZ2", 426.09, 73.25, 323.15, 18.90, 10, field("AbsenderZeile2")),
        text("EmpfaengerZeileZ3", 426.09, 92.15, 323.15, 18.90, 10, field("AbsenderZeile3")),
        text("SubTitelReferenz2", 426.09, 125.72, 154.96, 15.12, 8, "Referenz", bold=True),
        text("Referenz2", 426.09, 141.62, 323.15, 18.90, 10, field("ReferenzNr")),
        text("SubTitelZusatzInfo2", 426.09, 175.42, 154.96, 15.12, 8, "Zusätzliche Informationen", bold=True,
             wrap=False),
        text("MemoRechnungsNummer", 426.09, 192.76, 136.06, 18.90, 10, "Rechnungs-Nummer:"),
        text("ZusatzInfoFirst2", 564.81, 192.76, 183.31, 18.90, 10, field("DruckNr")),
        text("MemoVom", 426.09, 211.65, 34.02, 18.90, 10, "vom:", wrap=False),
        text("ZusatzInfoSecond2", 465.41, 211.65, 281.57, 18.90, 10, field("RechnungsDatum")),
        text("ZahlbarDurchLeerTitel2", 426.09, round(payment_field_top - 15.12, 2), 323.15, 15.12, 8,
             "Zahlbar durch (Name/Adresse)", bold=True, visible=False),
        text("SubTitelZahlbarDurch2", 426.09, 244.67, 154.96, 15.12, 8, "Zahlbar durch", bold=True),
        corner_field("ZahlbarDurchLeerRahmen2", 426.09, payment_field_top, 65, 25, visible=False),
        text("KundenName2", 426.09, 259.89, 323.15, 18.90, 10, field("KundenName")),
        text("KundenStrasse2", 426.09, 278.79, 323.15, 18.90, 10, field("KundenStrasse")),
        text("KundenPlzOrt2", 426.09, 297.69, 323.15, 18.90, 10, field("KundenPlzOrtschaft")),
    ]
    payment_info[0] = formatted(payment_info[0], ACCOUNT)
    payment = [
        text("TitelZahlteil", 232.33, 18.78, 173.86, 22.68, 11, "Zahlteil", bold=True),
        qr,
        path("SchweizerKreuzGrund", cross_left, cross_top, CROSS_SIZE, CROSS_SIZE, cross_frame, fill=True,
             color="#FFFFFF"),
        path("PictureSchweizerKreuz", cross_left, cross_top, CROSS_SIZE, CROSS_SIZE, cross, fill=True),
        text("SubTitelWaehrung2", 232.33, 260.79, 64.25, 15.12, 8, "Währung", bold=True),
        text("SubTitelBetrag2", 308.01, 260.79, 94.49, 15.12, 8, "Betrag", bold=True),
        text("Waehrung2", 232.33, 278.36, 49.13, 18.90, 10, "CHF"),
        formatted(text("TotalBetrag2", 308.01, 278.36, 110.0, 18.90, 10, field("TotalBetrag"), wrap=False),
                  AMOUNT),
        # 40 x 15 mm, inside the payment part's amount section.
        corner_field("LeerBetragRahmen2", 271.91, 275.46, 40, 15),
        text("SubtitelKontoZahlbarAn2", 426.09, 18.78, 154.96, 15.12, 8, "Konto / Zahlbar an", bold=True),
    ] + payment_info
    return [cut, line1, scissors_cut, scissors_line1] + receipt + payment


def column(name, top, bottom, pitch, min_size, blocks):
    """A column whose blocks flow from its top at the pitch (pt); its values
    (all but the headings) step down to min_size (pt) when the column would end
    below its bottom; without min_size they keep their size."""
    result = {"Name": name, "Top": top, "Bottom": bottom, "LinePitch": pitch}
    if min_size:
        result["MinSize"] = min_size
    result["Headings"] = [h for block in blocks for h in block if h in HEADINGS]
    result["Blocks"] = blocks
    return result


def header_columns():
    """The two addresses of the invoice block, at their line spacing: an empty
    line of an address takes no room."""
    return [column("AdresseAbsender", 43.90, HEADER_HEIGHT, round((85.35 - 43.90) / 2 / UNITS_PER_PT, 2), None,
                   [["Memo13", "Memo16", "Memo14"]]),
            column("AdresseKunde", 135.18, HEADER_HEIGHT, round(18.90 / UNITS_PER_PT, 2), None,
                   [["AbsenderZeile1", "Memo2", "AbsenderZeile2"]])]


# The headings of the information columns keep their size when values step down.
HEADINGS = {"SubtitelKontoZahlbarAn1", "SubTitelReferenz1", "ZahlbarDurchLeerTitel1", "Memo1",
            "SubtitelKontoZahlbarAn2", "SubTitelReferenz2", "SubTitelZusatzInfo2",
            "ZahlbarDurchLeerTitel2", "SubTitelZahlbarDurch2"}


def footer_columns():
    """The information columns of the receipt and the payment part: headings
    6 pt and values 8 pt on a 9 pt pitch (values down to 7 pt), and 8 pt and
    10 pt on an 11 pt pitch (down to 8 pt). The receipt's column ends above its
    amount section, the payment part's 5 mm above the sheet's bottom edge."""
    receipt = column("SpalteEmpfangsschein", 45.57, RECEIPT_INFO_END, 9, 7, [
        ["SubtitelKontoZahlbarAn1", "QRIban1", "EmpfaengerNameE1", "EmpfaengerZeileE2", "EmpfaengerZeileE3"],
        ["SubTitelReferenz1", "Referenz1"],
        ["ZahlbarDurchLeerTitel1", "Memo1", "ZahlbarDurchLeerRahmen1", "KundenName1", "KundenStrasse1",
         "KundenPlzOrt1"],
    ])
    payment = column("SpalteZahlteil", 18.78, FOOTER_HEIGHT, 11, 8, [
        ["SubtitelKontoZahlbarAn2", "QRIban2", "EmpfaengerNameZ1", "EmpfaengerZeileZ2", "EmpfaengerZeileZ3"],
        ["SubTitelReferenz2", "Referenz2"],
        ["SubTitelZusatzInfo2", "MemoRechnungsNummer", "ZusatzInfoFirst2", "MemoVom", "ZusatzInfoSecond2"],
        ["ZahlbarDurchLeerTitel2", "SubTitelZahlbarDurch2", "ZahlbarDurchLeerRahmen2", "KundenName2",
         "KundenStrasse2", "KundenPlzOrt2"],
    ])
    return [receipt, payment]


def template():
    bands = [
        {"Name": "PageHeader1", "Kind": "PageHeader", "Top": 18.90, "Height": HEADER_HEIGHT, "Frame": "LTRB",
         "FrameStyle": "Solid", "FrameWidth": 1, "Objects": header_objects(), "Columns": header_columns()},
        {"Name": "MasterData1", "Kind": "MasterData", "Top": 279.69, "Height": 347.72, "Frame": "",
         "FrameStyle": "Solid", "FrameWidth": 1,
         "Objects": [picture("WerbeBild", 37.80, 4.00, 680.32, 340.16, center=True, transparent_white=True)]},
        {"Name": "PageFooter1", "Kind": "PageFooter", "Top": 687.87, "Height": FOOTER_HEIGHT, "Frame": "",
         "FrameStyle": "Dot", "FrameWidth": 1, "Objects": footer_objects(), "Columns": footer_columns()},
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
