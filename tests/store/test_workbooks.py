#!/usr/bin/python3
"""Fills in the committed workbooks in LibreOffice and checks what they calculate.

Usage: test_workbooks.py [documents-folder]   (default: store/documents)

Each workbook (every DOCn.xls of the folder, as shipped) is opened in one headless
LibreOffice, through its Python bridge (python3-uno). The input cells are found in the file
itself: the pale-yellow cells that hold a number or nothing. They are filled in or emptied in
many patterns: all empty, all zero, all filled, only the first columns, each column and each
row left empty in turn, and random subsets from a fixed seed. After each recalculation:

- no cell holds an error value (#VALUE!, #DIV/0!, Err:...);
- with nothing filled in, no formula shows a number (a result not computable yet is blank);
- the relations described in RELATIONS below hold: a total is the sum of its parts and blank
  when none of them is filled in; a figure for a whole period lies between those of its parts;
  a change is shown only when both of its figures are, and equals the difference of the
  figures as they are displayed; a growth rate is shown only when both figures are.

Beyond its relations, every workbook is held to the rules in RULES below:

- protection: every sheet with formulas is protected without a password, and rows may be
  inserted and deleted; every formula cell is locked; every number input is unlocked, coloured
  and validated (a non-negative number, a whole one for head counts) with a Russian message;
  no cell is unlocked unless it is coloured as an input;
- a row inserted in a cost block (above its first item, among its items, right above its
  total) is counted in the total, and what is computed from the total follows it;
- the print: rendered to PDF, no page carries guidance meant for the one filling in (which is
  still there on screen), every page carries the title, and no table is split by a page break;
- the charts plot what they are for and lie within the print range.

CASES below fill each workbook as an accountant would (a quarter, a year, a period only partly
filled in, costs that fall or stand still, ties) and name what given cells must show.
"""
import contextlib
import ctypes
import decimal
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

import uno  # noqa: F401  (makes the com.sun.star modules importable)
from com.sun.star.beans import PropertyValue
from com.sun.star.connection import NoConnectException

HERE = os.path.dirname(os.path.abspath(__file__))
DOCUMENTS = os.path.join(HERE, "..", "..", "store", "documents")
SOFFICE = "/usr/lib/libreoffice/program/soffice.bin"
INPUT_COLOUR = 0xFFF2CC
SEED = 20261212
RANDOM_PATTERNS = 40
CONTENTS = 1 | 2 | 4 | 16  # com.sun.star.sheet.CellFlags: VALUE, DATETIME, STRING, FORMULA
RESTART = 81  # soffice's exit status when it asks to be started again

# What each workbook calculates, as relations between ranges of its first sheet:
#   ("sum", parts, total)     total = sum of the filled parts; blank when no part is filled.
#                             The total is one row (a column-wise sum over the rows of parts)
#                             or one column (a row-wise sum over the columns of parts).
#   ("mean", parts, total)    the same orientation; total lies between the filled parts.
#   ("diff", a, b, result)    cell by cell: result = a - b as displayed; blank unless both are.
#   ("ratio", a, b, result)   cell by cell: result = a / b; blank unless both are (b not 0).
#                             A single cell b divides every cell of a (shares of a total).
#   ("relative", a, b, result)  the same for result = (a - b) / b.
# "Blank" is any cell that shows no number: empty, or a text that says why.
# A relation may end with a condition on the inputs, without which its result stays blank:
#   {"full": ref}   every cell of ref is filled in (a period holding all its items);
#   {"each": ref}   each column of ref is either filled in completely or not at all, and one
#                   is (a year whose quarters so far are complete).
RELATIONS = {
    "DOC1": [
        ("sum", "C9:F18", "C19:F19"),  # cost items, quarter by quarter
        ("sum", "C9:F19", "G9:G19"),  # the year is its quarters
        ("ratio", "G9:G18", "G19", "H9:H18", {"each": "C9:F18"}),  # shares of the year
        ("sum", "H9:H18", "H19"),
        ("diff", "D9:D18", "C9:C18", "C25:C34"),  # item by item, quarter to quarter
        ("diff", "E9:E18", "D9:D18", "E25:E34"),
        ("diff", "F9:F18", "E9:E18", "G25:G34"),
        ("diff", "F9:F18", "C9:C18", "I25:I34"),
        ("ratio", "D9:D18", "C9:C18", "D25:D34"),
        ("ratio", "E9:E18", "D9:D18", "F25:F34"),
        ("ratio", "F9:F18", "E9:E18", "H25:H34"),
        ("ratio", "F9:F18", "C9:C18", "J25:J34"),
        ("diff", "D19", "C19", "C35", {"full": "C9:D18"}),  # totals: complete quarters only
        ("diff", "E19", "D19", "E35", {"full": "D9:E18"}),
        ("diff", "F19", "E19", "G35", {"full": "E9:F18"}),
        ("diff", "F19", "C19", "I35", {"full": "C9:C18 F9:F18"}),
        ("ratio", "D19", "C19", "D35", {"full": "C9:D18"}),
        ("ratio", "E19", "D19", "F35", {"full": "D9:E18"}),
        ("ratio", "F19", "E19", "H35", {"full": "E9:F18"}),
        ("ratio", "F19", "C19", "J35", {"full": "C9:C18 F9:F18"}),
        ("ratio", "C9:C18", "C19", "C39:C48", {"full": "C9:C18"}),  # shares of each quarter
        ("ratio", "D9:D18", "D19", "D39:D48", {"full": "D9:D18"}),
        ("ratio", "E9:E18", "E19", "E39:E48", {"full": "E9:E18"}),
        ("ratio", "F9:F18", "F19", "F39:F48", {"full": "F9:F18"}),
        ("ratio", "G9:G18", "G19", "G39:G48", {"each": "C9:F18"}),
        ("sum", "C39:G48", "C49:G49"),
        ("mean", "C53:F53", "G53"),  # children
        ("sum", "C54:F54", "G54"),  # child-days
        ("sum", "C19:G19", "C55:G55"),  # costs
        ("sum", "C56:F56", "G56"),  # months of complete quarters
        ("mean", "C57:F59", "G57:G59"),  # per child a month, per child-day, food per child-day
        ("ratio", "D57:F57", "C57:E57", "D60:F60"),
    ],
    "DOC2": [
        # Comparisons of period amounts (and the fact side's shares and totals) stay blank while
        # plan and fact differ in months or in the items filled in: see CostWorkbookCases.
        ("diff", "D7:D13", "C7:C13", "E7:E13"),  # children, months, working days, child-days, rate
        ("relative", "D7:D13", "C7:C13", "F7:F13"),
        ("sum", "C20:D32", "C33:D33"),  # cost items with the spare rows, plan and fact
        ("sum", "G20:G32", "G33:G33"),  # planned shares make 100 %
        ("sum", "J20:J32", "J33:J33"),  # planned cost per child a month
        ("diff", "D37:D39", "C37:C39", "E37:E39"),  # per child, per child-day, food per child-day
        ("relative", "D37:D39", "C37:C39", "F37:F39"),
        ("sum", "C43:D46", "C47:D47"),  # income by source
        ("diff", "C51:D51", "C52:D52", "C53:D53"),  # result = income - cost, plan and fact
        ("diff", "C54:D54", "C55:D55", "C56:D56"),  # the same per child a month
        ("diff", "D54:D56", "C54:C56", "E54:E56"),
        ("ratio", "C51:D51", "C52:D52", "C57:D57"),  # income covers cost
    ],
    "DOC9": [  # its first sheet; the charges come from the staff sheet: see CostWorkbookCases
        ("sum", "C10:C11", "C12:C12"),  # children: state-ordered and paid places
        ("sum", "C14:C15", "C16:C16"),  # child-days of both
        ("sum", "E26:G29", "E30:G30"),  # employer's charges: computed, actual, used
        ("sum", "C35:G47", "C48:G48"),  # cost items with the spare rows, shares, per child...
        ("diff", "C52", "C53", "C54"),  # food per child-day against its norm
        ("sum", "E59:E62", "E63:E63"),  # income by source
        ("diff", "C67:D67", "C68:D68", "C69:D69"),  # result for the period and per child a month
        ("ratio", "C67", "C68", "C70"),
        ("diff", "D71", "D68", "D72"),  # rate per child against cost per child
        ("diff", "D73", "D68", "D74"),  # parents' fee against cost per child
    ],
    "DOC10": [
        ("sum", "C11:F20", "C21:F21"),  # cost items and their shares, both periods
        ("ratio", "C11:C20", "C21", "D11:D20", {"full": "C11:C20"}),  # shares: complete periods
        ("ratio", "E11:E20", "E21", "F11:F20", {"full": "E11:E20"}),
        ("diff", "E11:E20", "C11:C20", "G11:G20"),  # item by item
        ("ratio", "E11:E20", "C11:C20", "H11:H20"),
        ("ratio", "G11:G20", "C21", "J11:J20", {"full": "C11:C20 E11:E20"}),  # contributions
        ("diff", "E21", "C21", "G21", {"full": "C11:C20 E11:E20"}),  # totals
        ("ratio", "E21", "C21", "H21", {"full": "C11:C20 E11:E20"}),
        ("ratio", "G21", "C21", "J21", {"full": "C11:C20 E11:E20"}),
        ("diff", "E26:E28", "C26:C28", "G26:G28"),  # children, months, per child a month
        ("ratio", "E26", "C26", "H26"),
        ("ratio", "E28", "C28", "H28"),
    ],
}

# What each workbook must hold besides its relations:
#   "blocks"  its cost blocks, as (items, total): the rows of the cost items and the total row,
#             over the columns of the total; a row inserted in a block must be counted in it.
#   "follow"  cells computed from the blocks' totals, in other sections, that must follow a row
#             inserted in a block.
#   "whole"   the cells that show counts (children, child-days, months): whole numbers, shown
#             without decimals.
#   "tables"  the rows of each printed table, "first:last"; no page break may split one.
#   "charts"  for each chart, the ranges it must plot; it lies within the print range.
RULES = {
    "DOC1": {
        "blocks": [("C9:F18", "C19:F19")],
        "follow": ["G19", "C35", "I35", "C55", "G55", "C57", "G58"],
        "whole": ["C53:G54"],
        "tables": ["7:20", "22:35", "37:49", "51:60"],
        "charts": [["C8:F8", "C19:F19", "C9:F9", "C11:F11"]],  # the quarters: total, main items
    },
    "DOC2": {
        "blocks": [("C20:D32", "C33:D33"), ("C43:D46", "C47:D47")],  # costs; income
        "follow": ["C53", "D53"],  # the result follows either block
        "whole": ["C7:D12"],  # children, months, working days, child-days
        "tables": ["5:16", "17:34", "35:39", "41:48", "49:57"],
        "charts": [],
    },
    "DOC9": {
        "blocks": [("C35:G47", "C48:G48")],
        "follow": ["D35", "C68", "C69"],  # the share of pay, the cost, the result
        "whole": ["C8", "C10:C16"],  # months, children, working days, child-days
        "tables": ["5:21", "23:31", "33:49", "50:55", "57:64", "66:74"],
        "charts": [],
    },
    "DOC10": {
        "blocks": [("C11:F20", "C21:F21")],
        "follow": ["G21", "H21", "J21", "C28", "E28", "G28"],
        "whole": ["C26:G27"],
        "tables": ["7:22", "24:28", "30:34"],
        "charts": [["B11:B20", "D11:D20", "F11:F20"]],  # the items' shares in both periods
    },
}

# Filled-in cases and what they must show, keyed by workbook: (name, inputs, expected).
#   inputs    {ref: a number for each of its cells, or a list of numbers}; every other input is
#             left empty. None: the workbook's own example figures.
#   expected  {ref: what each of its cells shows}: NUMBER, a number near the one given, the very
#             text given ("" for blank), or None for no number (blank, or a text saying why).
NUMBER = "a number"
# A year's costs by item as planned by a 60-child kindergarten in Almaty (40 state-ordered places).
YEAR_PLAN = [43200000, 4900000, 12960000, 2400000, 7200000, 600000, 1200000, 900000, 300000, 800000]
Q1 = [8100000, 1009800, 4464000, 780000, 1500000, 150000, 240000, 180000, 65000, 210000]
PREVIOUS = [30240000, 3326400, 15960000, 2310000, 6000000, 540000, 1520000, 560000, 205000, 790000]
NONE_GREW = {"C32": "доли статей не выросли", "C33": "доли статей не снизились",
             "C34": "затраты не выросли ни по одной статье", "G32:G34": ""}
CASES = {
    "DOC1": [
        ("the first quarter only", {"C9:C18": Q1, "C53": 60, "C54": 3420},
         {"C20": "все", "D20:F20": "", "G20": "все", "H9:H18": NUMBER, "I19": sum(Q1) / 3,
          "C35:J35": None, "C39:C48": NUMBER, "G39:G48": NUMBER, "C56": 3,
          "C57": sum(Q1) / 60 / 3, "G57": sum(Q1) / 60 / 3, "C58": sum(Q1) / 3420}),
        ("a second quarter holding 2 of its 10 items", {"C9:C18": Q1, "D9:D10": [8250000, 1032600],
                                                        "C53:D53": 60, "C54:D54": 3400},
         {"D20": "2 из 10", "G20": "не все", "C25:D26": NUMBER, "C35:D35": None,
          "D39:D48": None, "G39:G48": None, "H9:H18": None, "I19": None, "D56:D58": None,
          "D60": None, "C39": NUMBER, "C57": NUMBER, "G57": sum(Q1) / 60 / 3}),
        ("a full year", None,
         {"C20:G20": "все", "C35:J35": NUMBER, "I19": NUMBER, "C39:G49": NUMBER, "G57": NUMBER}),
        ("a year with one item of the fourth quarter empty",
         {"C9:E18": 100000, "F9:F17": 100000, "C53:F53": 60, "C54:F54": 3000},
         {"F20": "9 из 10", "C35:F35": NUMBER, "G35:J35": None, "F39:F48": None,
          "H39:H48": None, "G20": "не все", "F57": None}),
    ],
    # More cases of DOC2 and DOC9, found by their labels, are in CostWorkbookCases below.
    "DOC2": [
        ("as it opens", None, {"C7:K57": None}),
        ("a plan without fact", {"C7:C13": [60, 40, 12, 247, 12000, 8000, 65000],
                                 "C20:C29": YEAR_PLAN, "C44:C46": [21600000, 1200000, 0]},
         {"C33": sum(YEAR_PLAN), "G33": 1, "J33": NUMBER, "B34": "", "E20:F33": None,
          "H20:I32": None, "C37:C39": NUMBER, "D37:F39": None, "C47": NUMBER, "E47:F47": None,
          "C51:C57": NUMBER, "D51:E57": None}),
        ("a fact for fewer income sources than the plan",
         {"C7:D7": 60, "C9:D9": 12, "C20:C29": YEAR_PLAN, "D20:D29": YEAR_PLAN,
          "C44:C45": [21600000, 1200000], "D44": 21600000},
         {"D47": 21600000, "E47:F47": None, "D51": None, "D53": None, "C53": NUMBER,
          "E33": 0, "B34": ""}),
        ("an article of her own in a spare row",
         {"C7:D7": 60, "C9:D9": 12, "C20:D30": 100000, "C31": 50000, "D31": 70000},
         {"C33": 1150000, "D33": 1170000, "G33": 1, "H33": 1, "G31": 50000 / 1150000,
          "J33": 1150000 / 720, "K33": 1170000 / 720, "C37": round(1150000 / 720),
          "B34": ""}),
    ],
    "DOC9": [
        ("as it opens", None, {"C12:C18": None, "C25:G30": None, "C35:G48": None,
                               "C52:C55": None, "C59:E63": None, "C67:D74": None}),
        ("an article of her own in a spare row",
         {"C10:C11": [40, 20], "C8": 1, "C37:C44": 100000, "C45": 50000},
         {"C48": 850000, "D48": 1, "D45": 50000 / 850000, "E48": 850000 / 60,
          "B49": ""}),
    ],
    "DOC10": [
        ("the example", None,
         {"C22": "все", "E22": "все", "C31": "Оплата труда",
          "C32": "Налоги и отчисления с оплаты труда", "C33": "Аренда помещения",
          "C34": "Оплата труда", "G34": NUMBER}),
        ("every cost down by 10 %", {"C11:C20": PREVIOUS, "E11:E20": [v * 0.9 for v in PREVIOUS]},
         dict(NONE_GREW, C31="Оплата труда", H21=0.9)),
        ("no change at all", {"C11:C20": PREVIOUS, "E11:E20": PREVIOUS},
         dict(NONE_GREW, C31="Оплата труда", G21=0)),
        ("two items tied", {"C11:C20": [100, 100, 200] + [0] * 7, "E11:E20": [150, 150, 200] + [0] * 7},
         {"C31": "Питание", "C32": "Оплата труда (и ещё 1)", "G32": 5.0, "C33": "Питание",
          "C34": "Оплата труда (и ещё 1)", "G34": 0.125}),
        ("a single item", {"C11:C20": [1000000] + [0] * 9, "E11:E20": [1200000] + [0] * 9},
         {"C31": "Оплата труда", "C32": "доли статей не выросли", "C33": "доли статей не снизились",
          "C34": "Оплата труда", "G34": 0.2}),
        ("the previous period only", {"C11:C20": PREVIOUS, "C26": 57, "C27": 12},
         {"C22": "все", "E22": "", "D11:D20": NUMBER, "C28": NUMBER, "F11:J21": None,
          "E28:H28": None, "C31:C34": "", "G31:G34": ""}),
        ("the current period holding 6 of its 10 items",
         {"C11:C20": PREVIOUS, "E11:E16": PREVIOUS[:6], "C26:E26": 58, "C27:E27": 12},
         {"E22": "6 из 10", "D11:D20": NUMBER, "F11:F20": None, "I11:J20": None, "G21:H21": None,
          "J21": None, "G11:H16": NUMBER, "C28": NUMBER, "E28": None, "G28:H28": None,
          "C31:C34": "", "G31:G34": ""}),
    ],
}

# The workbooks not yet held to RULES: each leaves this list when it gets its entry.
NOT_YET_RULED = set()

# Guidance for the one filling in: it is shown on screen and never printed.
GUIDANCE = re.compile(r"ПРИМЕР|Как (пользоваться|заполнить)|[Вв]ведите|жёлт|Замените|Обозначения")


def prop(name, value):
    p = PropertyValue()
    p.Name, p.Value = name, value
    return p


def column_number(letters):
    n = 0
    for ch in letters:
        n = n * 26 + ord(ch) - 64
    return n - 1


def cells_of(reference):
    """'C9:F18' -> rows of (column, row) pairs, zero-based."""
    m = re.fullmatch(r"([A-Z]+)(\d+)(?::([A-Z]+)(\d+))?", reference)
    c1, r1 = column_number(m[1]), int(m[2]) - 1
    c2, r2 = (column_number(m[3]), int(m[4]) - 1) if m[3] else (c1, r1)
    return [[(c, r) for c in range(c1, c2 + 1)] for r in range(r1, r2 + 1)]


def name_of(cell):
    c, r = cell
    letters = ""
    c += 1
    while c:
        c, rest = divmod(c - 1, 26)
        letters = chr(65 + rest) + letters
    return "%s%d" % (letters, r + 1)


def is_number(v):
    return isinstance(v, float)


class OfficeError(Exception):
    pass


class Office:
    """One headless LibreOffice with a private profile, listening on a pipe; killed on exit."""

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="orvinta-workbooks-")
        pipe = "orvinta_workbooks_%d" % os.getpid()
        self.command = [
            SOFFICE, "-env:UserInstallation=file://%s/profile" % self.dir, "--headless",
            "--invisible", "--nologo", "--norestore", "--nodefault", "--nolockcheck",
            "--accept=pipe,name=%s;urp;StarOffice.ComponentContext" % pipe]
        self.start()
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", local)
        deadline = time.monotonic() + 90
        while True:
            try:
                context = resolver.resolve(
                    "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
                break
            except NoConnectException:
                if self.process.poll() == RESTART:  # a new profile was just made
                    self.start()
                elif self.process.poll() is not None or time.monotonic() > deadline:
                    raise OfficeError("LibreOffice did not start")
                time.sleep(0.2)
        self.desktop = context.ServiceManager.createInstanceWithContext(
            "com.sun.star.frame.Desktop", context)

    def start(self):
        libc = ctypes.CDLL("libc.so.6", use_errno=True)

        def die_with_parent():
            libc.prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG: killed if this test is

        self.process = subprocess.Popen(
            self.command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True, preexec_fn=die_with_parent)

    def open(self, path):
        """Opens a copy of the file, so that nothing is written beside the original."""
        copy = os.path.join(self.dir, os.path.basename(path))
        shutil.copyfile(path, copy)
        url = uno.systemPathToFileUrl(copy)
        return self.desktop.loadComponentFromURL(url, "_blank", 0, (prop("Hidden", True),))

    def close(self):
        with contextlib.suppress(Exception):
            self.desktop.terminate()
        with contextlib.suppress(ProcessLookupError):
            os.killpg(self.process.pid, signal.SIGKILL)
        self.process.wait()
        shutil.rmtree(self.dir, ignore_errors=True)


class Workbook:
    def __init__(self, document):
        self.document = document
        self.sheets = [document.Sheets.getByIndex(i) for i in range(document.Sheets.Count)]
        self.sheet = self.sheets[0]
        cursor = self.sheet.createCursor()
        cursor.gotoEndOfUsedArea(False)
        end = cursor.RangeAddress
        self.area = self.sheet.getCellRangeByPosition(0, 0, end.EndColumn, end.EndRow)
        formulas = self.area.getFormulaArray()
        self.formula_cells = {(c, r) for r, row in enumerate(formulas)
                              for c, f in enumerate(row) if f.startswith("=")}
        self.inputs = {}  # cell -> the number it holds in the file, or None
        data = self.area.getDataArray()
        ranges = self.sheet.getCellFormatRanges()
        for i in range(ranges.Count):
            block = ranges.getByIndex(i)
            if block.CellBackColor != INPUT_COLOUR:
                continue
            a = block.RangeAddress
            for r in range(a.StartRow, min(a.EndRow, end.EndRow) + 1):
                for c in range(a.StartColumn, min(a.EndColumn, end.EndColumn) + 1):
                    v = data[r][c]
                    if ((c, r) not in self.formula_cells and (v == "" or is_number(v))
                            and not self.holds_text((c, r))):
                        self.inputs[(c, r)] = v if is_number(v) else None
        self.decimals = {}
        formats = document.NumberFormats
        for cell in self.formula_cells:
            key = self.sheet.getCellByPosition(*cell).NumberFormat
            f = formats.getByKey(key)
            percent = bool(f.Type & 4)  # com.sun.star.util.NumberFormat.PERCENT
            self.decimals[cell] = (f.Decimals, percent)

    def holds_text(self, cell):
        """Whether the cell is formatted to keep what is typed as text (a name, a year)."""
        key = self.sheet.getCellByPosition(*cell).NumberFormat
        return bool(self.document.NumberFormats.getByKey(key).Type & 256)  # NumberFormat.TEXT

    def fill(self, values):
        """Sets every input: a number, or None to empty it; then recalculates."""
        for (c, r), v in values.items():
            cell = self.sheet.getCellByPosition(c, r)
            if v is None:
                cell.clearContents(CONTENTS)
            else:
                cell.setValue(v)
        self.recalculate()

    def recalculate(self):
        self.document.calculateAll()
        self.values = self.area.getDataArray()

    def cell(self, cell):
        return self.sheet.getCellByPosition(*cell)

    def value(self, cell):
        c, r = cell
        return self.values[r][c]

    def displayed(self, cell):
        v = self.value(cell)
        places, percent = self.decimals.get(cell, (9, False))
        return round(v * 100, places) / 100 if percent else round(v, places)

    def errors(self):
        found = []
        for sheet in self.sheets:
            ranges = sheet.queryFormulaCells(4)  # com.sun.star.sheet.FormulaResult.ERROR
            if ranges.Count:
                found.append("%s: %s" % (sheet.Name, ranges.RangeAddressesAsString))
        return found


def check_relation(book, relation):
    """The faults of one relation in the calculated workbook, as strings. Its ranges are given
    as references, or as rows of cells (see cells_of)."""
    kind, *refs = relation
    when = refs.pop() if isinstance(refs[-1], dict) else {}
    refs = [cells_of(ref) if isinstance(ref, str) else ref for ref in refs]
    allowed = condition_holds(book, when)
    faults = []
    if kind in ("sum", "mean"):
        parts, total = refs
        if len(total) == 1 and len(total[0]) == len(parts[0]):  # a total row
            lines = [([row[i] for row in parts], total[0][i]) for i in range(len(parts[0]))]
        else:  # a total column
            lines = [(parts[i], total[i][0]) for i in range(len(parts))]
        for cells, t in lines:
            filled = [book.value(c) for c in cells if is_number(book.value(c))]
            got = book.value(t)
            if not filled or not allowed:
                if is_number(got):
                    faults.append("%s shows %r although %s" % (name_of(t), got, (
                        "its inputs are incomplete" if filled else "none of its parts is filled")))
                continue
            if not is_number(got):
                faults.append("%s is blank although its parts are filled" % name_of(t))
                continue
            tolerance = 1e-6 * max(1.0, sum(abs(v) for v in filled))
            if kind == "sum" and abs(got - sum(filled)) > tolerance:
                faults.append("%s = %r, but its parts add up to %r" %
                              (name_of(t), got, sum(filled)))
            if kind == "mean" and not min(filled) - tolerance <= got <= max(filled) + tolerance:
                faults.append("%s = %r lies outside its parts %r" % (name_of(t), got, filled))
        return faults
    a, b, result = (sum(ref, []) for ref in refs)
    if len(b) == 1:
        b = b * len(a)
    for x, y, z in zip(a, b, result):
        vx, vy, got = book.value(x), book.value(y), book.value(z)
        computable = is_number(vx) and is_number(vy) and (kind == "diff" or vy != 0)
        if not computable or not allowed:
            if is_number(got):
                faults.append("%s shows %r although %s" % (name_of(z), got, (
                    "its inputs are incomplete" if computable else
                    "%s or %s is missing" % (name_of(x), name_of(y)))))
        elif not is_number(got):
            faults.append("%s is blank although %s and %s are filled" %
                          (name_of(z), name_of(x), name_of(y)))
        elif kind == "diff":
            # As printed: the change must be the difference of the figures shown.
            want = book.displayed(x) - book.displayed(y)
            if abs(book.displayed(z) - want) > 1e-9 * max(1.0, abs(want)):
                faults.append("%s shows %r, but %s - %s shows %r" %
                              (name_of(z), book.displayed(z), name_of(x), name_of(y), want))
        else:
            want = vx / vy - 1 if kind == "relative" else vx / vy
            if abs(got - want) > 1e-9 * max(1.0, abs(want)):
                faults.append("%s = %r, but %s %s %s gives %r" %
                              (name_of(z), got, name_of(x), kind, name_of(y), want))
    return faults


def grid_of(ref):
    """The rows of cells of a reference, or of several separated by spaces."""
    if not isinstance(ref, str):
        return ref
    return [line for part in ref.split() for line in cells_of(part)]


def condition_holds(book, when):
    """Whether the inputs meet a relation's condition (see RELATIONS)."""
    if "full" in when:
        return all(is_number(book.value(c)) for line in grid_of(when["full"]) for c in line)
    if "each" in when:
        columns = list(zip(*grid_of(when["each"])))
        filled = [[is_number(book.value(c)) for c in column] for column in columns]
        return all(all(f) or not any(f) for f in filled) and any(all(f) for f in filled)
    return True


def with_row_inserted(relation, row, items):
    """The relation once a row is inserted at `row` (zero-based): the cells below it move down,
    and a total of the block whose item rows are `items`, like a condition on the block, counts
    the new row too."""
    kind, *refs = relation
    when = refs.pop() if isinstance(refs[-1], dict) else {}

    def moved(ref, counts_new_row):
        if isinstance(ref, str) and " " in ref:
            return [line for part in ref.split() for line in moved(part, counts_new_row)]
        grid = grid_of(ref)
        lines = [[(c, r + 1 if r >= row else r) for c, r in line] for line in grid]
        if counts_new_row and [line[0][1] for line in grid] == items:
            lines = sorted(lines + [[(c, row) for c, _ in lines[0]]], key=lambda l: l[0][1])
        return lines

    is_total = kind == "sum" and len(grid_of(refs[-1])) == 1
    grids = [moved(ref, is_total and i == 0) for i, ref in enumerate(refs)]
    return (kind, *grids, {k: moved(ref, True) for k, ref in when.items()})


def full_pattern(book):
    """Every input filled in: the file's own figures, or made-up ones from a fixed seed."""
    rng = random.Random(SEED)
    return {cell: v if v is not None else float(rng.randint(1, 400) * 25)
            for cell, v in book.inputs.items()}


def patterns(book):
    """Named fillings of the inputs: dicts cell -> number or None."""
    full = full_pattern(book)
    rng = random.Random(SEED + 1)
    yield "empty", dict.fromkeys(full)
    yield "all zero", dict.fromkeys(full, 0.0)
    yield "all filled", full
    columns = sorted({c for c, _ in full})
    rows = sorted({r for _, r in full})
    for k in range(1, len(columns)):
        yield "only the first %d input column(s)" % k, {
            cell: v if cell[0] in columns[:k] else None for cell, v in full.items()}
    for col in columns:
        yield "column %s empty" % name_of((col, 0))[:-1], {
            cell: None if cell[0] == col else v for cell, v in full.items()}
    for row in rows:
        yield "row %d empty" % (row + 1), {
            cell: None if cell[1] == row else v for cell, v in full.items()}
    for i in range(RANDOM_PATTERNS):
        keep = rng.choice((0.2, 0.5, 0.8))
        yield "random subset %d" % i, {
            cell: (v if rng.random() > 0.1 else 0.0) if rng.random() < keep else None
            for cell, v in full.items()}


class OfficeTestCase(unittest.TestCase):
    """Tests of the workbooks in the folder, with one LibreOffice for the whole class."""
    folder = DOCUMENTS
    office = None

    @classmethod
    def setUpClass(cls):
        cls.office = Office()

    @classmethod
    def tearDownClass(cls):
        cls.office.close()


class Workbooks(OfficeTestCase):
    maxDiff = None

    def workbooks(self):
        """The workbooks: the .xls files of the folder."""
        only = os.environ.get("ORVINTA_WORKBOOKS", "").split()  # e.g. "DOC2 DOC9"
        stems = sorted(f[:-4] for f in os.listdir(self.folder)
                       if f.startswith("DOC") and f.endswith(".xls")
                       and (not only or f[:-4] in only))
        self.assertTrue(stems, "no workbooks in %s" % self.folder)
        return stems

    def entry(self, table, stem):
        """A workbook's entry in a table of what to check: each workbook needs one."""
        self.assertIn(stem, table, "%s.xls has no entry to check" % stem)
        return table[stem]

    def ruled(self):
        """The workbooks held to RULES: all but those listed as not yet."""
        stems = self.workbooks()
        self.assertLessEqual(NOT_YET_RULED, set(stems), "unknown workbooks in NOT_YET_RULED")
        self.assertFalse(NOT_YET_RULED & set(RULES), "workbooks both ruled and not yet ruled")
        return [stem for stem in stems if stem not in NOT_YET_RULED]

    @contextlib.contextmanager
    def opened(self, stem):
        path = os.path.join(self.folder, stem + ".xls")
        document = self.office.open(path)
        self.assertIsNotNone(document, "%s does not open" % path)
        try:
            yield document
        finally:
            document.close(True)

    def test_every_workbook_holds_however_far_it_is_filled_in(self):
        for stem in self.workbooks():
            with self.subTest(workbook=stem), self.opened(stem) as document:
                self.check_workbook(Workbook(document), self.entry(RELATIONS, stem))

    def check_workbook(self, book, relations):
        self.assertGreater(len(book.inputs), 0, "no pale-yellow input cells found")
        book.document.enableAutomaticCalculation(False)
        for name, values in patterns(book):
            book.fill(values)
            faults = ["error values in " + e for e in book.errors()]
            if name == "empty":
                faults += ["%s shows %r with nothing filled in" % (name_of(c), book.value(c))
                           for c in sorted(book.formula_cells) if is_number(book.value(c))]
            for relation in relations:
                faults += check_relation(book, relation)
            self.assertEqual(faults, [], "filled in: %s" % name)

    def test_formulas_are_protected_and_inputs_validated(self):
        for stem in self.ruled():
            with self.subTest(workbook=stem), self.opened(stem) as document:
                rules = self.entry(RULES, stem)
                book = Workbook(document)
                whole = {cell for ref in rules["whole"] for cell in sum(cells_of(ref), [])}
                faults = []
                protected = [s for s in book.sheets if s.queryContentCells(16).Count]  # FORMULA
                faults += ["sheet %s is not protected" % s.Name
                           for s in protected if not s.isProtected()]
                faults += ["formula %s is not locked" % name_of(c)
                           for c in sorted(book.formula_cells)
                           if not book.cell(c).CellProtection.IsLocked]
                for cell in sorted(book.inputs):
                    faults += input_faults(book.cell(cell), name_of(cell), cell in whole)
                formats = document.NumberFormats
                faults += ["%s shows a head count with decimals" % name_of(c) for c in sorted(whole)
                           if formats.getByKey(book.cell(c).NumberFormat).Decimals != 0]
                ranges = book.area.getCellFormatRanges()
                for i in range(ranges.Count):
                    block = ranges.getByIndex(i)
                    if (not block.CellProtection.IsLocked
                            and block.CellBackColor != INPUT_COLOUR):
                        faults.append("%s is unlocked but not coloured as an input" %
                                      block.AbsoluteName)
                for sheet in protected:  # lifted without a password
                    with contextlib.suppress(Exception):
                        sheet.unprotect("")
                    if sheet.isProtected():
                        faults.append("sheet %s has a password" % sheet.Name)
                self.assertEqual(faults, [])

    def test_a_row_inserted_in_a_cost_block_is_counted(self):
        for stem in self.ruled():
            with self.subTest(workbook=stem):
                rules = self.entry(RULES, stem)
                for items, _ in rules["blocks"]:
                    rows = [line[0][1] for line in cells_of(items)]
                    for where, row in (("above the first item", rows[0]),
                                       ("among the items", rows[len(rows) // 2]),
                                       ("right above the total", rows[-1] + 1)):
                        with self.subTest(block=items, inserted=where), \
                                self.opened(stem) as document:
                            self.check_inserted_row(document, RELATIONS[stem], rules, rows, row)

    def check_inserted_row(self, document, relations, rules, rows, row):
        book = Workbook(document)
        book.document.enableAutomaticCalculation(False)
        book.fill(full_pattern(book))
        follow = [cells_of(ref)[0][0] for ref in rules["follow"]]
        before = [book.value(cell) for cell in follow]
        try:
            book.sheet.Rows.insertByIndex(row, 1)
        except Exception:  # noqa: BLE001 (LibreOffice says only where it refused)
            self.fail("a row cannot be inserted before row %d" % (row + 1))
        columns = sorted({c for c, r in book.inputs if r in rows})
        after = Workbook(document)
        faults = []
        for k, c in enumerate(columns):
            cell = after.cell((c, row))
            if row > rows[0]:  # below an item it is an item too; below the heading, a heading
                if cell.CellBackColor != INPUT_COLOUR:
                    faults.append("the inserted %s is not coloured as an input" % name_of((c, row)))
                faults += input_faults(cell, "the inserted " + name_of((c, row)), whole=False)
            cell.setValue(1000.0 * (k + 1))  # unequal, so that every change moves
        after.recalculate()
        faults += ["error values in " + e for e in after.errors()]
        for relation in relations:
            faults += check_relation(after, with_row_inserted(relation, row, rows))
        for cell, old in zip(follow, before):
            moved = (cell[0], cell[1] + 1 if cell[1] >= row else cell[1])
            new = after.value(moved)
            if not (is_number(old) and is_number(new) and abs(new - old) > 1e-9):
                faults.append("%s does not follow the inserted row: %r, then %r" %
                              (name_of(moved), old, new))
        self.assertEqual(faults, [])

    def test_the_print_carries_no_guidance_and_splits_no_table(self):
        for stem in self.ruled():
            with self.subTest(workbook=stem), self.opened(stem) as document:
                rules = self.entry(RULES, stem)
                pdf = os.path.join(self.office.dir, stem + ".pdf")
                document.storeToURL(uno.systemPathToFileUrl(pdf),
                                    (prop("FilterName", "calc_pdf_Export"),))
                text = subprocess.run(["pdftotext", "-layout", pdf, "-"], check=True,
                                      capture_output=True, text=True).stdout
                pages = [" ".join(page.split()) for page in text.split("\f")[:-1]]
                title = document.DocumentProperties.Title
                faults = []
                for n, page in enumerate(pages, 1):
                    if title not in page:
                        faults.append("page %d does not carry the title %r" % (n, title))
                    faults += ["page %d prints %r" % (n, m[0]) for m in GUIDANCE.finditer(page)]
                if not any(GUIDANCE.search(t) for t in screen_text(document)):
                    faults.append("no guidance on screen")
                sheet = Workbook(document).sheet
                breaks = [b.Position for b in sheet.getRowPageBreaks()]
                for table in rules["tables"]:
                    first, last = (int(n) - 1 for n in table.split(":"))
                    faults += ["table %s is split before row %d" % (table, p + 1)
                               for p in breaks if first < p <= last]
                end = max(a.EndColumn for a in sheet.getPrintAreas())
                faults += ["the print is split before column %s" % name_of((p, 0))[:-1]
                           for p in (b.Position for b in sheet.getColumnPageBreaks())
                           if 0 < p <= end]
                self.assertTrue(pages, "nothing printed")
                self.assertEqual(faults, [])

    def test_charts_plot_their_ranges_and_print(self):
        for stem in self.ruled():
            with self.subTest(workbook=stem), self.opened(stem) as document:
                sheet = Workbook(document).sheet
                charts = [sheet.Charts.getByIndex(i) for i in range(sheet.Charts.Count)]
                plotted = [{(c, r) for a in chart.getRanges()
                            for c in range(a.StartColumn, a.EndColumn + 1)
                            for r in range(a.StartRow, a.EndRow + 1)} for chart in charts]
                faults = []
                for wanted in self.entry(RULES, stem)["charts"]:
                    cells = {cell for ref in wanted for cell in sum(cells_of(ref), [])}
                    if not any(cells <= p for p in plotted):
                        faults.append("no chart plots %s" % ", ".join(wanted))
                areas = sheet.getPrintAreas()
                shapes = sheet.DrawPage
                for i in range(shapes.Count):
                    anchor = shapes.getByIndex(i).Anchor.CellAddress
                    if not any(a.StartRow <= anchor.Row <= a.EndRow for a in areas):
                        faults.append("a chart at row %d lies outside the print range" %
                                      (anchor.Row + 1))
                self.assertEqual(faults, [])

    def test_incomplete_periods_and_conclusions(self):
        for stem in self.ruled():
            with self.subTest(workbook=stem), self.opened(stem) as document:
                cases = self.entry(CASES, stem)
                book = Workbook(document)
                book.document.enableAutomaticCalculation(False)
                for name, given, expected in cases:
                    with self.subTest(case=name):
                        book.fill(self.case_inputs(book, given))
                        faults = []
                        for ref, want in expected.items():
                            faults += [shows_wrong(book, cell, want)
                                       for cell in sum(cells_of(ref), [])]
                        self.assertEqual([f for f in faults if f], [])

    def case_inputs(self, book, given):
        if given is None:
            return dict(book.inputs)
        values = dict.fromkeys(book.inputs)
        for ref, v in given.items():
            cells = sum(cells_of(ref), [])
            numbers = v if isinstance(v, list) else [v] * len(cells)
            self.assertEqual(len(numbers), len(cells), ref)
            for cell, number in zip(cells, numbers):
                self.assertTrue(cell in book.inputs, "%s is not an input" % name_of(cell))
                values[cell] = float(number)
        return values


def shows_wrong(book, cell, want):
    """What is wrong with what a cell shows against what a case expects, or None."""
    got = book.value(cell)
    if want is None:
        right = not is_number(got)
    elif want is NUMBER:
        right = is_number(got)
    elif isinstance(want, str):
        right = got == want
    else:
        right = is_number(got) and abs(got - want) <= 1e-9 * max(1.0, abs(want))
    return None if right else "%s shows %r, not %s" % (
        name_of(cell), got, "a blank or a text" if want is None else repr(want))


def input_faults(cell, name, whole):
    """What is wrong with one number input: it must be unlocked and accept only a non-negative
    number (a whole one if `whole`), saying so in Russian when something else is typed."""
    faults = []
    if cell.CellProtection.IsLocked:
        faults.append("input %s is locked" % name)
    v = cell.Validation
    kind = "WHOLE" if whole else "DECIMAL"
    if (v.Type.value, v.Operator.value, v.getFormula1().strip()) != (kind, "GREATER_EQUAL", "0"):
        faults.append("input %s accepts more than a non-negative %s number" %
                      (name, kind.lower()))
    if not (v.ShowErrorMessage and v.ErrorAlertStyle.value == "STOP"
            and re.search("[а-яё]", v.ErrorMessage, re.IGNORECASE) and v.IgnoreBlankCells):
        faults.append("input %s refuses a wrong entry without a Russian message, "
                      "or refuses an empty one" % name)
    return faults


def screen_text(document):
    """Every text of the workbook as it is seen on screen: cells and their comments."""
    for i in range(document.Sheets.Count):
        sheet = document.Sheets.getByIndex(i)
        cursor = sheet.createCursor()
        cursor.gotoStartOfUsedArea(False)
        cursor.gotoEndOfUsedArea(True)
        for row in cursor.getDataArray():
            yield from (v for v in row if isinstance(v, str))
        notes = sheet.Annotations
        yield from (notes.getByIndex(n).String for n in range(notes.Count))


class Sheet:
    """A sheet of a workbook (the first unless named), its rows found by the label in column B,
    so that a case reads as the accountant fills it in: ("Питание", "D") is the actual food
    cost."""

    def __init__(self, document, name=None):
        self.document = document
        self.sheet = document.Sheets.getByName(name) if name else document.Sheets.getByIndex(0)
        document.enableAutomaticCalculation(False)
        cursor = self.sheet.createCursor()
        cursor.gotoEndOfUsedArea(False)
        end = cursor.RangeAddress.EndRow
        labels = self.sheet.getCellRangeByPosition(1, 0, 1, end).getDataArray()
        self.rows = {}
        for r, (label,) in enumerate(labels):
            self.rows.setdefault(label, r + 1)  # the first row of a label

    def cell(self, label, column):
        if label not in self.rows:
            raise AssertionError("no row %r in the workbook" % label)
        return self.sheet.getCellRangeByName("%s%d" % (column, self.rows[label]))

    def fill(self, values):
        """values: {(label, column): number, text or None}; then recalculates."""
        for (label, column), v in values.items():
            cell = self.cell(label, column)
            if v is None:
                cell.clearContents(CONTENTS)
            elif isinstance(v, str):
                cell.setString(v)
            else:
                cell.setValue(v)
        self.document.calculateAll()

    def value(self, label, column):
        """A number, or "" for a blank or a text (as a formula that shows nothing)."""
        cell = self.cell(label, column)
        if cell.getError():
            raise AssertionError("%s%d shows an error" % (column, self.rows[label]))
        kind = cell.getType().value
        if kind == "VALUE" or kind == "FORMULA" and cell.FormulaResultType2 == 1:  # VALUE
            return cell.getValue()
        return ""

    def below(self, label):
        """The text of column B in the row under a label: where a warning shows."""
        return self.sheet.getCellRangeByName("B%d" % (self.rows[label] + 1)).getString()


COST_ITEMS = ["Оплата труда", "Налоги и отчисления с оплаты труда", "Питание",
              "Коммунальные услуги", "Аренда помещения", "Амортизация основных средств",
              "Содержание и текущий ремонт", "Учебно-методические материалы, игрушки",
              "Медикаменты и медицинские расходы", "Прочие расходы"]
DOC2_SOURCE = {"Среднесписочное число детей, чел.": 60,
               "в том числе на местах по государственному образовательному заказу, чел.": 40,
               "Число рабочих дней в периоде": 247, "Число детодней (дней посещения)": 12000,
               "в том числе детьми на местах по государственному заказу": 8000,
               "Подушевой норматив на 1 ребёнка в месяц, тенге": 65000}
DOC2_INCOME = {"Плата родителей за содержание детей": 21600000,
               "Платные дополнительные услуги": 1200000, "Прочие доходы": 0}
PER_CHILD = "Себестоимость на 1 ребёнка в месяц, тенге"
RESULT = "Результат за период (доходы − себестоимость), тенге"
STATE_BY_DAYS = "Доход по государственному заказу по расчёту, тенге"
STATE_CHARGED = "Доход по государственному заказу, начисленный фактически, тенге"
GENERAL, SIMPLIFIED = "общеустановленный", "упрощённая декларация"
CHARGES = ["Социальный налог (СН)", "Социальные отчисления (СО)",
           "Обязательные пенсионные взносы работодателя (ОПВР)",
           "Отчисления на обязательное социальное медицинское страхование (ООСМС)"]
PAY = "Оплата труда (начислено)"
CHARGES_TOTAL = "Итого налогов и отчислений"

# The employer's charges of 2026, computed here on their own for each employee of DOC9's
# staff sheet: the minimum wage (МЗП), the monthly index (МРП), and every rate and limit.
MZP, MRP = 85000, 4325
YES, HEAVY, OTHER = "да", "I–II бессрочно", "другая"
# (who, monthly pay, born before 1975, pensioner, disability): each minimum, ceiling and
# exemption the rules distinguish.
EMPLOYEES = [
    ("below every minimum", 50000, "", "", ""),
    ("a teacher", 260000, "", "", ""),
    ("above the ceiling of social contributions", 700000, "", "", ""),
    ("above the ceiling of the employee's health contributions", 2000000, "", "", ""),
    ("above the ceiling of the employer's health contributions", 4000000, "", "", ""),
    ("above the ceilings of pension contributions", 5000000, "", "", ""),
    ("born before 1975", 300000, YES, "", ""),
    ("a pensioner", 190000, YES, YES, ""),
    ("disabled, group I or II for good", 200000, "", "", HEAVY),
    ("disabled otherwise", 250000, "", "", OTHER),
    ("paid nothing this month", 0, "", "", ""),
]


def whole_tenge(x):
    """Rounded to the tenge as a spreadsheet rounds: halves away from zero."""
    return int(decimal.Decimal(repr(x)).quantize(decimal.Decimal(1), decimal.ROUND_HALF_UP))


def employer_charges(pay, born_before_1975, pensioner, disability, regime):
    """{column of the staff sheet: amount} for one employee and one month."""
    exempt = pensioner == YES or disability == HEAVY
    opv = 0 if exempt else whole_tenge(min(pay, 50 * MZP) * 0.10)
    vosms = 0 if pensioner == YES or disability else whole_tenge(min(pay, 20 * MZP) * 0.02)
    sn_base = max(pay - opv - vosms, 14 * MRP) if pay > 0 else 0
    so_base = 0 if exempt or pay == 0 else min(max(pay - opv, MZP), 7 * MZP)
    opvr_base = 0 if exempt or born_before_1975 == YES or pay == 0 else min(max(pay, MZP),
                                                                           50 * MZP)
    oosms_base = min(pay, 40 * MZP)
    sn = {GENERAL: whole_tenge(sn_base * 0.06), SIMPLIFIED: 0, "": ""}[regime]
    return {"G": opv, "H": vosms, "I": sn_base, "J": sn, "K": so_base,
            "L": whole_tenge(so_base * 0.05), "M": opvr_base,
            "N": whole_tenge(opvr_base * 0.035), "O": oosms_base,
            "P": whole_tenge(oosms_base * 0.03)}


class CostWorkbookCases(OfficeTestCase):
    """DOC2 (plan and fact) and DOC9 (cost of one child) filled in as an accountant does."""

    def open(self, stem):
        document = self.office.open(os.path.join(self.folder, stem + ".xls"))
        self.addCleanup(document.close, True)
        return Sheet(document)

    def doc2_year(self, fact_items, fact_months=12):
        """DOC2 with a full year's plan and the actual costs of the first `fact_items` items."""
        book = self.open("DOC2")
        values = {(label, column): v for label, v in DOC2_SOURCE.items() for column in "CD"}
        values[("Число месяцев в периоде", "C")] = 12
        values[("Число месяцев в периоде", "D")] = fact_months
        for i, (label, plan) in enumerate(zip(COST_ITEMS, YEAR_PLAN)):
            values[(label, "C")] = plan
            values[(label, "D")] = round(plan * 1.05) if i < fact_items else None
        values.update({(label, column): v for label, v in DOC2_INCOME.items() for column in "CD"})
        book.fill(values)
        return book

    def test_doc2_totals_wait_for_a_fact_as_full_as_the_plan(self):
        for items, complete in ((3, False), (9, False), (10, True)):
            with self.subTest(fact_items=items):
                book = self.doc2_year(items)
                total = "Себестоимость всего"
                plan, fact = book.value(total, "C"), book.value(total, "D")
                self.assertEqual(plan, sum(YEAR_PLAN))
                self.assertEqual(fact, sum(round(v * 1.05) for v in YEAR_PLAN[:items]))
                shown = {
                    "deviation": book.value(total, "E"),
                    "deviation, %": book.value(total, "F"),
                    "share of food, fact": book.value("Питание", "H"),
                    "change of the food share": book.value("Питание", "I"),
                    "cost per child, fact": book.value(PER_CHILD, "D"),
                    "result, fact": book.value(RESULT, "D"),
                }
                if complete:
                    self.assertAlmostEqual(shown["deviation"], fact - plan)
                    self.assertAlmostEqual(shown["deviation, %"], fact / plan - 1)
                    self.assertAlmostEqual(shown["share of food, fact"],
                                           round(12960000 * 1.05) / fact)
                    self.assertEqual(shown["cost per child, fact"], round(fact / 60 / 12))
                    income = book.value("Доходы всего", "D")
                    self.assertEqual(shown["result, fact"], income - fact)
                else:
                    self.assertEqual(shown, dict.fromkeys(shown, ""))
                warning = book.below(total)
                self.assertEqual("не по тем же статьям" in warning, not complete, warning)

    def test_doc2_compares_a_quarter_with_a_year_per_child_only(self):
        book = self.doc2_year(10, fact_months=3)
        total = "Себестоимость всего"
        self.assertEqual(book.value(total, "E"), "")
        self.assertEqual(book.value("Питание", "E"), "")
        self.assertEqual(book.value("Доходы всего", "E"), "")
        per_child = PER_CHILD
        plan, fact = book.value(per_child, "C"), book.value(per_child, "D")
        self.assertEqual(plan, round(sum(YEAR_PLAN) / 60 / 12))
        self.assertEqual(fact, round(sum(round(v * 1.05) for v in YEAR_PLAN) / 60 / 3))
        self.assertEqual(book.value(per_child, "E"), fact - plan)
        self.assertIn("разное число месяцев",
                      book.below(STATE_CHARGED))

    def test_doc2_income_by_attendance_and_the_result(self):
        book = self.doc2_year(10)
        state = "Государственный образовательный заказ (подушевое финансирование)"
        by_days = round(65000 * 12 / 247 * 8000)
        self.assertEqual(book.value(STATE_BY_DAYS, "C"), by_days)
        self.assertEqual(book.value(state, "C"), by_days)
        income = by_days + sum(DOC2_INCOME.values())
        self.assertEqual(book.value("Доходы всего", "C"), income)
        cost = sum(YEAR_PLAN)
        self.assertEqual(book.value(RESULT, "C"), income - cost)
        self.assertEqual(book.value("Результат на 1 ребёнка в месяц, тенге", "C"),
                         round(income / 60 / 12) - round(cost / 60 / 12))
        self.assertAlmostEqual(book.value("Покрытие себестоимости доходами, %", "C"), income / cost)
        # The amount actually charged replaces the estimate; without attendance there is none.
        book.fill({(STATE_CHARGED, "D"): 24000000,
                   ("в том числе детьми на местах по государственному заказу", "C"): None})
        self.assertEqual(book.value(state, "D"), 24000000)
        self.assertEqual(book.value("Доходы всего", "D"), 24000000 + sum(DOC2_INCOME.values()))
        self.assertEqual(book.value(state, "C"), "")

    def test_a_number_typed_as_text_is_named_under_its_total(self):
        # Validation refuses such an entry when typed; pasted, it gets in, and the total
        # says that it misses it.
        cases = [  # workbook, the cell typed into, its total and the total's column
            ("DOC2", "Питание", "D", "Себестоимость всего", "D"),
            ("DOC2", "Плата родителей за содержание детей", "C", "Доходы всего", "C"),
            ("DOC9", "Коммунальные услуги", "C", "Себестоимость всего", "C"),
            ("DOC9", "Прочие доходы", "D", "Доходы всего", "E")]
        for stem, label, column, total, total_column in cases:
            with self.subTest(workbook=stem, cell=label):
                book = self.doc2_year(10) if stem == "DOC2" else self.doc9(GENERAL, values={
                    ("Питание", "C"): 1000000, ("Платные дополнительные услуги", "D"): 450000})[0]
                book.fill({(label, column): 8100000})
                self.assertEqual(book.below(total), "")
                before = book.value(total, total_column)
                book.fill({(label, column): "8 100 000"})
                self.assertIn("текстом", book.below(total))
                self.assertEqual(before - book.value(total, total_column), 8100000)

    def doc9(self, regime, values=(), staff=EMPLOYEES, months=1):
        """DOC9 with its staff and the tax regime, the months of the period, and the values
        changed; returns the cost sheet and the staff sheet."""
        book = self.open("DOC9")
        people = Sheet(book.document, "Сотрудники")
        first = people.rows["Итого за месяц"] - 25  # the 25 rows of the staff table
        for i, (_, pay, born, pensioner, disability) in enumerate(staff):
            row = people.sheet.getCellRangeByName("C%d:F%d" % (first + i, first + i))
            row.setDataArray(((pay, born, pensioner, disability),))
        people.first = first
        book.fill({("Налоговый режим организации", "C"): regime,
                   ("Число месяцев в периоде", "C"): months, **dict(values)})
        return book, people

    def test_doc9_charges_each_employee_on_own_base_minimum_and_ceiling(self):
        for regime in (GENERAL, SIMPLIFIED, ""):
            with self.subTest(regime=regime or "not chosen"):
                book, people = self.doc9(regime, months=3)
                totals = dict.fromkeys("GHIJKLMNOP", 0)
                for i, employee in enumerate(EMPLOYEES):
                    want = employer_charges(*employee[1:], regime)
                    got = {c: people.sheet.getCellRangeByName("%s%d" % (c, people.first + i))
                           for c in want}
                    got = {c: cell.getValue() if cell.getString() != "" else ""
                           for c, cell in got.items()}
                    self.assertEqual(got, want, employee[0])
                    for c, v in want.items():
                        totals[c] = totals[c] + v if v != "" else ""
                for c, v in totals.items():
                    self.assertEqual(people.value("Итого за месяц", c), v, c)
                # The period's pay and charges flow into the cost sheet: a quarter here.
                pay = sum(e[1] for e in EMPLOYEES)
                self.assertEqual(book.value(PAY, "G"), pay * 3)
                self.assertEqual(book.value("Оплата труда", "C"), pay * 3)
                charges = [totals[c] for c in "JLNP"]
                self.assertEqual([book.value(c, "E") for c in CHARGES],
                                 [v * 3 if v != "" else "" for v in charges])
                self.assertEqual([book.value(c, "D") for c in CHARGES],
                                 [totals[c] * 3 for c in "IKMO"])
                used = sum(v for v in charges if v != "") * 3
                self.assertEqual(book.value(CHARGES_TOTAL, "G"), used)
                self.assertEqual(book.value("Налоги и отчисления с оплаты труда", "C"), used)
                note = book.below(CHARGES_TOTAL)
                self.assertEqual(bool(note), regime != GENERAL, note)
        # The regime is picked from a list; anything else is refused with a Russian message.
        rule = book.cell("Налоговый режим организации", "C").Validation
        self.assertEqual(rule.Type.value, "LIST")
        self.assertEqual(rule.getFormula1(), '"%s";"%s"' % (GENERAL, SIMPLIFIED))
        self.assertTrue(rule.ShowErrorMessage and re.search("[а-яё]", rule.ErrorMessage))

    def test_doc9_parameters_of_another_year_change_every_charge(self):
        book, people = self.doc9(GENERAL, staff=EMPLOYEES[:1])
        before = [people.value("Итого за месяц", c) for c in "JLNP"]
        people.fill({("Минимальный размер заработной платы (МЗП), тенге", "D"): 90000,
                     ("Месячный расчётный показатель (МРП), тенге", "D"): 4500})
        # 50 000 tenge: below each minimum, so every charge grows with the new base.
        self.assertEqual([people.value("Итого за месяц", c) for c in "JLNP"],
                         [whole_tenge(14 * 4500 * 0.06), whole_tenge(90000 * 0.05),
                          whole_tenge(90000 * 0.035), before[3]])

    def test_doc9_actual_amounts_replace_the_computed_ones(self):
        book, people = self.doc9(GENERAL, values={
            (PAY, "F"): 3000000, (CHARGES[2], "F"): 90000})
        computed = [book.value(c, "E") for c in CHARGES]
        used = [book.value(c, "G") for c in CHARGES]
        self.assertEqual(used, computed[:2] + [90000] + computed[3:])
        self.assertEqual(book.value(CHARGES_TOTAL, "G"), sum(used))
        self.assertEqual(book.value("Налоги и отчисления с оплаты труда", "C"), sum(used))
        self.assertEqual(book.value("Оплата труда", "C"), 3000000)

    def test_doc9_a_staff_row_inserted_without_formulas_is_named(self):
        book, people = self.doc9(GENERAL, staff=EMPLOYEES[:2])
        self.assertEqual(people.below("Итого за месяц"), "")
        people.sheet.Rows.insertByIndex(people.first + 1, 1)  # under the first employee
        people.sheet.getCellRangeByName("C%d" % (people.first + 2)).setValue(100000)
        book.document.calculateAll()
        self.assertEqual(people.sheet.getCellRangeByName("B%d" % (people.first + 27)).getString(),
                         "В строке %d нет формул: скопируйте в неё формулы строки выше, иначе её "
                         "налоги и отчисления не войдут в итог." % (people.first + 2))

    def test_doc9_income_by_attendance_and_the_result(self):
        book, _ = self.doc9(SIMPLIFIED, months=3, values={
            ("Дети на местах по государственному образовательному заказу, чел.", "C"): 40,
            ("Дети на платных местах, чел.", "C"): 20,
            ("Число рабочих дней организации в периоде", "C"): 62,
            ("Детодни детей на местах по госзаказу", "C"): 2100,
            ("Подушевой норматив на 1 ребёнка в месяц, тенге", "C"): 65000,
            ("Плата родителей за 1 ребёнка в месяц, тенге", "C"): 95000,
            ("Питание", "C"): 4500000,
            ("Платные дополнительные услуги", "D"): 450000})
        state = "Государственный образовательный заказ (подушевое финансирование)"
        fee = "Плата родителей за содержание детей"
        by_days = round(65000 * 3 / 62 * 2100)
        self.assertEqual(book.value(state, "E"), by_days)
        self.assertEqual(book.value(fee, "E"), 95000 * 20 * 3)
        income = by_days + 95000 * 20 * 3 + 450000
        cost = book.value("Себестоимость всего", "C")
        self.assertEqual(cost, 4500000 + book.value("Оплата труда", "C")
                         + book.value("Налоги и отчисления с оплаты труда", "C"))
        self.assertEqual(book.value("Результат (доходы − себестоимость)", "C"), income - cost)
        self.assertEqual(book.value("Результат (доходы − себестоимость)", "D"),
                         round(income / 60 / 3) - round(cost / 60 / 3))
        book.fill({(fee, "D"): 5500000})  # what the parents actually paid
        self.assertEqual(book.value(fee, "E"), 5500000)
        self.assertEqual(book.value("Результат (доходы − себестоимость)", "C"),
                         by_days + 5500000 + 450000 - cost)

def terminated(*_):
    """A test that is stopped still closes its LibreOffice."""
    for case in (Workbooks, CostWorkbookCases):
        if case.office is not None:
            case.office.close()
    os._exit(1)


def main():
    if len(sys.argv) > 1:
        OfficeTestCase.folder = sys.argv.pop(1)
    signal.signal(signal.SIGTERM, terminated)
    unittest.main()


if __name__ == "__main__":
    main()
