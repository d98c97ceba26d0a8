#!/usr/bin/python3
"""Fills in the committed workbooks in LibreOffice and checks what they calculate.

Usage: test_workbooks.py [documents-folder] [--workbooks=DOC1,DOC10] [unittest arguments]
(default: every workbook of store/documents)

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
filled in, costs that fall or stand still, ties) and name what given cells must show. Every
table names its cells as the accountant finds them, by a table's title, a row's label and a
column's heading (see Layout), never by address.

A second spreadsheet engine, Gnumeric (`ssconvert --recalc`), recalculates each workbook as
saved, blank, filled in throughout and in each case: every computed cell of every sheet must
show what LibreOffice shows.
"""
import contextlib
import csv
import ctypes
import datetime
import decimal
import itertools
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

# How the tables below name cells: by what the accountant reads, never by address, so that a row
# added to a workbook moves nothing here. A reference is "[TABLE] ROWS @ COLUMNS" (see Layout):
#   TABLE    "1." — the table whose title in column A begins so; without it, the first row of
#            the sheet that has the label, in whichever table it stands;
#   ROWS     a label in column B ("Итого затрат"), "№3" for the row numbered 3 in column A, or
#            "*" for the table's items (its rows under the headings down to the first one with
#            a label and no number: spare rows and a row inserted among them too), "^" for the
#            last row of its headings; "+1" after one of these is the row under it;
#   COLUMNS  a heading of the table ("I квартал"), or a path of headings from the top when one
#            is not enough ("Предыдущий период>доля, %"); a column letter where a table has no
#            headings. Rows and columns may each be a range, "first .. last".
# Several references joined by "; " stand for all of them (a condition on two periods).
#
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
#   {"full": ref}   every cell of ref in a row with an item's name is filled in (a period
#                   holding all its items; a spare row without a name does not count);
#   {"each": ref}   each column of ref is either so filled in or holds no figure at all, and
#                   one is filled in (a year whose quarters so far are complete);
#   {"alike": ref}  the filled cells of ref are equal (periods of one length, or not told).
# A condition may name several of these, and all must hold.
Q = "I квартал .. IV квартал"
DOC1_YEAR = "За год (по полным кварталам)"
DOC1_STEPS = [("II", "I"), ("III", "II"), ("IV", "III"), ("IV", "I")]  # table 2, left to right
DOC1_PER_CHILD = ("4. Затраты на 1 ребёнка в месяц, тенге", "4. Затраты на 1 детодень, тенге",
                  "4. Питание на 1 детодень, тенге")
DOC1_MONTHS = "4. Число месяцев в полностью заполненных кварталах с числом детей"
CHILDREN = "Среднесписочное число детей, чел."
DOC1_DAYS = "4. Число детодней (фактическое посещение)"
DOC10_PERIODS = ("Предыдущий период", "Отчётный период")


def doc1_relations():
    relations = [
        ("sum", "1. * @ " + Q, "1. Итого затрат @ " + Q),  # cost items, quarter by quarter
        ("sum", "1. * .. Итого затрат @ " + Q, "1. * .. Итого затрат @ Итого за год"),
        ("ratio", "1. * @ Итого за год", "1. Итого затрат @ Итого за год",  # shares of the year
         "1. * @ Доля в затратах года, %", {"each": "1. * @ " + Q}),
        ("sum", "1. * @ Доля в затратах года, %", "1. Итого затрат @ Доля в затратах года, %"),
    ]
    for later, earlier in DOC1_STEPS:  # item by item, quarter to quarter; totals when complete
        a, b = "%s квартал" % later, "%s квартал" % earlier
        step = "%s кв. к %s кв." % (later, earlier)
        both = {"full": "1. * @ %s; 1. * @ %s" % (a, b)}
        for rows, when in (("*", {}), ("Итого затрат", both)):
            relations += [
                ("diff", "1. %s @ %s" % (rows, a), "1. %s @ %s" % (rows, b),
                 "2. %s @ %s>изменение, тенге" % (rows, step), when),
                ("ratio", "1. %s @ %s" % (rows, a), "1. %s @ %s" % (rows, b),
                 "2. %s @ %s>темп роста, %%" % (rows, step), when)]
    for q in ("I", "II", "III", "IV"):  # shares of each quarter
        quarter = "%s квартал" % q
        relations.append(("ratio", "1. * @ " + quarter, "1. Итого затрат @ " + quarter,
                          "3. * @ " + quarter, {"full": "1. * @ " + quarter}))
    relations += [
        ("ratio", "1. * @ Итого за год", "1. Итого затрат @ Итого за год", "3. * @ За год",
         {"each": "1. * @ " + Q}),
        ("sum", "3. * @ I квартал .. За год", "3. Итого затрат @ I квартал .. За год"),
        ("mean", "4. %s @ %s" % (CHILDREN, Q), "4. %s @ %s" % (CHILDREN, DOC1_YEAR)),
        ("sum", "%s @ %s" % (DOC1_DAYS, Q), "%s @ %s" % (DOC1_DAYS, DOC1_YEAR)),
        ("sum", "1. Итого затрат @ I квартал .. Итого за год",
         "4. Затраты всего, тенге @ I квартал .. %s" % DOC1_YEAR),
        ("sum", "%s @ %s" % (DOC1_MONTHS, Q), "%s @ %s" % (DOC1_MONTHS, DOC1_YEAR)),
        ("mean", "%s .. %s @ %s" % (DOC1_PER_CHILD[0], DOC1_PER_CHILD[2][3:], Q),
         "%s .. %s @ %s" % (DOC1_PER_CHILD[0], DOC1_PER_CHILD[2][3:], DOC1_YEAR)),
        ("ratio", "%s @ II квартал .. IV квартал" % DOC1_PER_CHILD[0],
         "%s @ I квартал .. III квартал" % DOC1_PER_CHILD[0],
         "4. Темп роста затрат на 1 ребёнка в месяц к предыдущему кварталу, % @ "
         "II квартал .. IV квартал"),
    ]
    return relations


def doc10_relations():
    before, now = ("%s>сумма, тенге" % p for p in DOC10_PERIODS)
    shares = ["%s>доля, %%" % p for p in DOC10_PERIODS]
    alike = {"alike": "2. Число месяцев в периоде @ %s; 2. Число месяцев в периоде @ %s" %
                      DOC10_PERIODS}
    full = dict(alike, full="1. * @ %s; 1. * @ %s" % (before, now))
    return [
        ("sum", "1. * @ %s .. %s" % (before, shares[1]),  # cost items and shares, both periods
         "1. Себестоимость всего @ %s .. %s" % (before, shares[1])),
        ("ratio", "1. * @ " + before, "1. Себестоимость всего @ " + before,
         "1. * @ " + shares[0], {"full": "1. * @ " + before}),  # shares: complete periods
        ("ratio", "1. * @ " + now, "1. Себестоимость всего @ " + now,
         "1. * @ " + shares[1], {"full": "1. * @ " + now}),
        ("diff", "1. * @ " + now, "1. * @ " + before, "1. * @ Изменение>сумма, тенге", alike),
        ("ratio", "1. * @ " + now, "1. * @ " + before, "1. * @ темп роста, %", alike),
        ("ratio", "1. * @ Изменение>сумма, тенге", "1. Себестоимость всего @ " + before,
         "1. * @ вклад в рост затрат, %", full),  # contributions
        ("diff", "1. Себестоимость всего @ " + now, "1. Себестоимость всего @ " + before,
         "1. Себестоимость всего @ Изменение>сумма, тенге", full),  # totals
        ("ratio", "1. Себестоимость всего @ " + now, "1. Себестоимость всего @ " + before,
         "1. Себестоимость всего @ темп роста, %", full),
        ("ratio", "1. Себестоимость всего @ Изменение>сумма, тенге",
         "1. Себестоимость всего @ " + before,
         "1. Себестоимость всего @ вклад в рост затрат, %", full),
        ("diff", "2. * @ " + DOC10_PERIODS[1], "2. * @ " + DOC10_PERIODS[0],
         "2. * @ Изменение"),  # children, months, per child a month
        ("ratio", "2. %s @ %s" % (CHILDREN, DOC10_PERIODS[1]),
         "2. %s @ %s" % (CHILDREN, DOC10_PERIODS[0]), "2. %s @ Темп роста, %%" % CHILDREN),
        ("ratio", "2. Себестоимость на 1 ребёнка в месяц, тенге @ " + DOC10_PERIODS[1],
         "2. Себестоимость на 1 ребёнка в месяц, тенге @ " + DOC10_PERIODS[0],
         "2. Себестоимость на 1 ребёнка в месяц, тенге @ Темп роста, %"),
    ]


DOC2_COSTS = "Затраты, тенге>план .. Затраты, тенге>факт"
DOC9_ITEMS = "3. *"
DOC9_CHARGES = "2. №2 .. №5"  # row 1 of table 2 is the pay they are charged on
RELATIONS = {
    "DOC1": doc1_relations(),
    "DOC2": [
        # Comparisons of period amounts (and the fact side's shares and totals) stay blank while
        # plan and fact differ in months or in the items filled in: see CostWorkbookCases.
        ("diff", "1. №1 .. №7 @ Факт", "1. №1 .. №7 @ План",  # children, months, working days,
         "1. №1 .. №7 @ Отклонение"),  # child-days, rate
        ("relative", "1. №1 .. №7 @ Факт", "1. №1 .. №7 @ План", "1. №1 .. №7 @ Отклонение, %"),
        ("sum", "2. * @ " + DOC2_COSTS, "2. Себестоимость всего @ " + DOC2_COSTS),
        ("sum", "2. * @ план, %", "2. Себестоимость всего @ план, %"),  # planned shares: 100 %
        ("sum", "2. * @ На 1 ребёнка в месяц, тенге>план",  # planned cost per child a month
         "2. Себестоимость всего @ На 1 ребёнка в месяц, тенге>план"),
        ("diff", "3. * @ Факт", "3. * @ План", "3. * @ Отклонение, тенге"),  # per child, per
        ("relative", "3. * @ Факт", "3. * @ План", "3. * @ Отклонение, %"),  # child-day, food
        ("sum", "4. * @ План, тенге .. Факт, тенге", "4. Доходы всего @ План, тенге .. Факт, тенге"),
        ("diff", "5. Доходы всего, тенге @ План .. Факт",  # result = income - cost
         "5. Себестоимость всего, тенге @ План .. Факт", "5. %s @ План .. Факт" % "Результат за "
         "период (доходы − себестоимость), тенге"),
        ("diff", "5. Доход на 1 ребёнка в месяц, тенге @ План .. Факт",  # the same per child
         "5. Себестоимость на 1 ребёнка в месяц, тенге @ План .. Факт",
         "5. Результат на 1 ребёнка в месяц, тенге @ План .. Факт"),
        ("diff", "5. Доход на 1 ребёнка в месяц, тенге .. Результат на 1 ребёнка в месяц, тенге"
         " @ Факт", "5. Доход на 1 ребёнка в месяц, тенге .. Результат на 1 ребёнка в месяц, "
         "тенге @ План", "5. Доход на 1 ребёнка в месяц, тенге .. Результат на 1 ребёнка в "
         "месяц, тенге @ Отклонение, тенге"),
        ("ratio", "5. Доходы всего, тенге @ План .. Факт",  # income covers cost
         "5. Себестоимость всего, тенге @ План .. Факт",
         "5. Покрытие себестоимости доходами, % @ План .. Факт"),
    ],
    "DOC9": [
        ("sum", "1. Дети на местах по государственному образовательному заказу, чел. .. Дети на "
         "платных местах, чел. @ Значение", "1. %s @ Значение" % CHILDREN),  # both places
        ("sum", "1. Детодни детей на местах по госзаказу .. Детодни детей на платных местах "
         "@ Значение", "1. Фактическое число детодней, всего @ Значение"),  # child-days of both
        ("sum", DOC9_CHARGES + " @ По расчёту, тенге .. Принято в расчёт, тенге",  # employer's
         "2. Итого налогов и отчислений @ По расчёту, тенге .. Принято в расчёт, тенге"),  # charges
        ("sum", DOC9_ITEMS + " @ Затраты за период, тенге .. На 1 фактический детодень, тенге",
         "3. Себестоимость всего @ Затраты за период, тенге .. На 1 фактический детодень, "
         "тенге"),  # cost items and their shares, per child, per child-day
        ("diff", "4. Расходы на питание на 1 фактический детодень @ Тенге",  # food per
         "4. Норма расходов на питание на 1 детодень @ Тенге",  # child-day against its norm
         "4. Отклонение от нормы на 1 детодень @ Тенге"),
        ("sum", "5. * @ Принято в расчёт, тенге", "5. Доходы всего @ Принято в расчёт, тенге"),
        ("diff", "6. Доходы всего @ За период, тенге .. На 1 ребёнка в месяц, тенге",  # result
         "6. Себестоимость всего @ За период, тенге .. На 1 ребёнка в месяц, тенге",
         "6. Результат (доходы − себестоимость) @ За период, тенге .. На 1 ребёнка в месяц, "
         "тенге"),
        ("ratio", "6. Доходы всего @ За период, тенге", "6. Себестоимость всего @ За период, "
         "тенге", "6. Покрытие себестоимости доходами, % @ За период, тенге"),
        ("diff", "6. Подушевой норматив на 1 ребёнка в месяц @ На 1 ребёнка в месяц, тенге",
         "6. Себестоимость всего @ На 1 ребёнка в месяц, тенге",  # rate against cost
         "6. Норматив минус себестоимость на 1 ребёнка в месяц @ На 1 ребёнка в месяц, тенге"),
        ("diff", "6. Плата родителей за 1 ребёнка в месяц @ На 1 ребёнка в месяц, тенге",
         "6. Себестоимость всего @ На 1 ребёнка в месяц, тенге",  # parents' fee against cost
         "6. Плата родителей минус себестоимость на 1 ребёнка в месяц @ На 1 ребёнка в месяц, "
         "тенге"),
    ],
    "DOC10": doc10_relations(),
}

# What each workbook must hold besides its relations (every printed table, found by its title,
# must not be split by a page break):
#   "blocks"  its cost blocks, as (items, total): the rows of the cost items and the total row,
#             over the columns of the total; a row inserted in a block must be counted in it.
#   "follow"  cells computed from the blocks' totals, in other sections, that must follow a row
#             inserted in a block.
#   "whole"   the cells that show counts (children, child-days, months): whole numbers, shown
#             without decimals.
#   "hundred" the totals of shares: 100 % when every item is filled in, before and after an
#             item's row is deleted.
#   "charts"  for each chart, the ranges it must plot; it lies within the print range.
RULES = {
    "DOC1": {
        "blocks": [("1. * @ " + Q, "1. Итого затрат @ " + Q)],
        "follow": ["1. Итого затрат @ Итого за год", "2. Итого затрат @ II кв. к I кв.>изменение, "
                   "тенге", "2. Итого затрат @ IV кв. к I кв.>изменение, тенге",
                   "4. Затраты всего, тенге @ I квартал", "4. Затраты всего, тенге @ " + DOC1_YEAR,
                   DOC1_PER_CHILD[0] + " @ I квартал", DOC1_PER_CHILD[1] + " @ " + DOC1_YEAR],
        "whole": ["4. %s .. %s @ I квартал .. %s" % (CHILDREN, DOC1_DAYS[3:], DOC1_YEAR)],
        "hundred": ["1. Итого затрат @ Доля в затратах года, %", "3. Итого затрат @ I квартал .. За год"],
        "charts": [["1. ^ @ " + Q,  # the quarters, the total and
                    "1. Итого затрат @ " + Q,  # the main items
                    "1. Оплата труда @ " + Q, "1. Питание @ " + Q]],
    },
    "DOC2": {
        "blocks": [("2. * @ " + DOC2_COSTS, "2. Себестоимость всего @ " + DOC2_COSTS),
                   ("4. * @ План, тенге .. Факт, тенге", "4. Доходы всего @ План, тенге .. Факт, тенге")],
        "follow": ["5. Результат за период (доходы − себестоимость), тенге @ План .. Факт"],
        "hundred": ["2. Себестоимость всего @ план, % .. факт, %"],
        "whole": ["1. %s .. в том числе детьми на местах по государственному заказу @ План .. Факт" %
                  CHILDREN],  # children, months, working days, child-days
        "charts": [],
    },
    "DOC9": {
        "blocks": [(DOC9_ITEMS + " @ Затраты за период, тенге .. На 1 фактический детодень, тенге",
                    "3. Себестоимость всего @ Затраты за период, тенге .. На 1 фактический "
                    "детодень, тенге")],
        "follow": ["3. Оплата труда @ Доля, %", "6. Себестоимость всего @ За период, тенге",
                   "6. Результат (доходы − себестоимость) @ За период, тенге"],
        "hundred": ["3. Себестоимость всего @ Доля, %"],
        "whole": ["1. Число месяцев в периоде @ Значение", "1. Дети на местах по государственному "
                  "образовательному заказу, чел. .. Фактическое число детодней, всего @ Значение"],
        "charts": [],
    },
    "DOC10": {
        "blocks": [("1. * @ %s>сумма, тенге .. %s>доля, %%" % DOC10_PERIODS,
                    "1. Себестоимость всего @ %s>сумма, тенге .. %s>доля, %%" % DOC10_PERIODS)],
        "follow": ["1. Себестоимость всего @ Изменение>сумма, тенге .. темп роста, %",
                   "1. Себестоимость всего @ вклад в рост затрат, %"] +
                  ["2. Себестоимость на 1 ребёнка в месяц, тенге @ " + c
                   for c in DOC10_PERIODS + ("Изменение",)],
        "whole": ["2. %s .. Число месяцев в периоде @ %s .. Изменение" % (CHILDREN, DOC10_PERIODS[0])],
        "hundred": ["1. Себестоимость всего @ %s>доля, %%" % p for p in DOC10_PERIODS],
        "charts": [["1. * @ B", "1. * @ %s>доля, %%" % DOC10_PERIODS[0],  # the items' shares
                    "1. * @ %s>доля, %%" % DOC10_PERIODS[1]]],  # in both periods
    },
}

# Filled-in cases and what they must show, keyed by workbook: (name, inputs, expected).
#   inputs    {ref: a number for each of its cells, or a list of numbers}; every other input is
#             left empty. None: the example's figures (see Workbook.example).
#   expected  {ref: what each of its cells shows, or a list of that}: NUMBER, a number near the
#             one given, the very text given ("" for blank), or None for no number (blank, or a
#             text saying why).
NUMBER = "a number"
# A year's costs by item as planned by a 60-child kindergarten in Almaty (40 state-ordered places).
YEAR_PLAN = [43200000, 4900000, 12960000, 2400000, 7200000, 600000, 1200000, 900000, 300000, 800000]
Q1 = [8100000, 1009800, 4464000, 780000, 1500000, 150000, 240000, 180000, 65000, 210000]
PREVIOUS = [30240000, 3326400, 15960000, 2310000, 6000000, 540000, 1520000, 560000, 205000, 790000]
DOC1_ITEMS = "1. Оплата труда .. Прочие расходы"  # the ten items named in the blank
DOC2_ITEMS = "2. Оплата труда .. Прочие расходы"  # the ten named items, without the spare rows
DOC1_STATUS = "1. Заполнено статей @ "
DOC1_CHECK = "4. Темп роста затрат на 1 ребёнка в месяц к предыдущему кварталу, %+1 @ A"
DOC10_ITEMS = "1. Оплата труда .. Прочие расходы"
DOC10_BEFORE, DOC10_NOW = ("%s>сумма, тенге" % p for p in DOC10_PERIODS)
DOC10_SHARES = ["%s>доля, %%" % p for p in DOC10_PERIODS]
CONCLUSIONS = ("3. Статья с наибольшей долей в отчётном периоде",
               "3. Статья, доля которой выросла больше всего",
               "3. Статья, доля которой снизилась больше всего",
               "3. Статья с наибольшим вкладом в рост затрат")
NONE_GREW = {CONCLUSIONS[1] + " @ C": "доли статей не выросли",
             CONCLUSIONS[2] + " @ C": "доли статей не снизились",
             CONCLUSIONS[3] + " @ C": "затраты не выросли ни по одной статье",
             "3. %s .. %s @ G" % (CONCLUSIONS[1][3:], CONCLUSIONS[3][3:]): ""}
DOC10_PER_CHILD = "2. Себестоимость на 1 ребёнка в месяц, тенге @ "


def doc10_case(before, now, **more):
    return dict({DOC10_ITEMS + " @ " + DOC10_BEFORE: before,
                 DOC10_ITEMS + " @ " + DOC10_NOW: now}, **more)


CASES = {
    "DOC1": [
        ("the first quarter only", {DOC1_ITEMS + " @ I квартал": Q1, "4. %s @ I квартал" % CHILDREN: 60,
                                    DOC1_DAYS + " @ I квартал": 3420},
         {DOC1_STATUS + "I квартал": "все", DOC1_STATUS + "II квартал .. IV квартал": "",
          DOC1_STATUS + "Итого за год": "все", DOC1_ITEMS + " @ Доля в затратах года, %": NUMBER,
          "1. Итого затрат @ В среднем за месяц": sum(Q1) / 3,
          "2. Итого затрат @ II кв. к I кв.>изменение, тенге .. IV кв. к I кв.>темп роста, %":
              None,
          DOC1_ITEMS.replace("1.", "3.") + " @ I квартал": NUMBER,
          DOC1_ITEMS.replace("1.", "3.") + " @ За год": NUMBER, DOC1_MONTHS + " @ I квартал": 3,
          DOC1_PER_CHILD[0] + " @ I квартал": sum(Q1) / 60 / 3,
          DOC1_PER_CHILD[0] + " @ " + DOC1_YEAR: sum(Q1) / 60 / 3,
          DOC1_PER_CHILD[1] + " @ I квартал": sum(Q1) / 3420}),
        ("a second quarter holding 2 of its 10 items",
         {DOC1_ITEMS + " @ I квартал": Q1, "1. Оплата труда .. Налоги и отчисления с оплаты труда"
          " @ II квартал": [8250000, 1032600], "4. %s @ I квартал .. II квартал" % CHILDREN: 60,
          DOC1_DAYS + " @ I квартал .. II квартал": 3400},
         {DOC1_STATUS + "II квартал": "2 из 10", DOC1_STATUS + "Итого за год": "не все",
          "2. Оплата труда .. Налоги и отчисления с оплаты труда @ II кв. к I кв.>изменение, "
          "тенге .. II кв. к I кв.>темп роста, %": NUMBER,
          "2. Итого затрат @ II кв. к I кв.>изменение, тенге .. II кв. к I кв.>темп роста, %":
              None,
          "3. * @ II квартал": None, "3. * @ За год": None,
          "1. * @ Доля в затратах года, %": None, "1. Итого затрат @ В среднем за месяц": None,
          "%s .. %s @ II квартал" % (DOC1_MONTHS, DOC1_PER_CHILD[1][3:]): None,
          "4. Темп роста затрат на 1 ребёнка в месяц к предыдущему кварталу, % @ II квартал":
              None,
          "3. Оплата труда @ I квартал": NUMBER, DOC1_PER_CHILD[0] + " @ I квартал": NUMBER,
          DOC1_PER_CHILD[0] + " @ " + DOC1_YEAR: sum(Q1) / 60 / 3}),
        ("a full year", None,
         {DOC1_STATUS + "I квартал .. Итого за год": "все",
          "2. Итого затрат @ II кв. к I кв.>изменение, тенге .. IV кв. к I кв.>темп роста, %":
              NUMBER, "1. Итого затрат @ В среднем за месяц": NUMBER,
          DOC1_ITEMS.replace("1.", "3.") + " @ I квартал .. За год": NUMBER,
          "3. Итого затрат @ I квартал .. За год": NUMBER,
          DOC1_PER_CHILD[0] + " @ " + DOC1_YEAR: NUMBER}),
        ("a year with one item of the fourth quarter empty",
         {DOC1_ITEMS + " @ I квартал .. III квартал": 100000,
          "1. Оплата труда .. Медикаменты и медицинские расходы @ IV квартал": 100000,
          "4. %s @ %s" % (CHILDREN, Q): 60, DOC1_DAYS + " @ " + Q: 3000},
         {DOC1_STATUS + "IV квартал": "9 из 10",
          "2. Итого затрат @ II кв. к I кв.>изменение, тенге .. III кв. к II кв.>темп роста, %":
              NUMBER,
          "2. Итого затрат @ IV кв. к III кв.>изменение, тенге .. IV кв. к I кв.>темп роста, %":
              None,
          "3. * @ IV квартал": None, "3. * @ Изменение доли IV кв. к I кв., п.п.": None,
          DOC1_STATUS + "Итого за год": "не все", DOC1_PER_CHILD[0] + " @ IV квартал": None}),
        ("a complete quarter without children",
         {DOC1_ITEMS + " @ " + Q: 100000, "4. %s @ I квартал" % CHILDREN: 60,
          "4. %s @ III квартал .. IV квартал" % CHILDREN: 60, DOC1_DAYS + " @ " + Q: 3000},
         {DOC1_PER_CHILD[0] + " @ II квартал": None, DOC1_PER_CHILD[0] + " @ " + DOC1_YEAR: None,
          DOC1_PER_CHILD[0] + " @ I квартал": 1000000 / 60 / 3,
          DOC1_PER_CHILD[1] + " @ " + DOC1_YEAR: 1000000 / 3000,
          DOC1_CHECK: "Среднесписочное число детей за II кв. не указано или равно нулю: затраты на "
                      "1 ребёнка в месяц за год не рассчитаны."}),
        ("a summer quarter without children, child-days of two quarters not given",
         {DOC1_ITEMS + " @ " + Q: 100000, "4. %s @ %s" % (CHILDREN, Q): [60, 60, 0, 60],
          DOC1_DAYS + " @ I квартал": 3000, DOC1_DAYS + " @ III квартал": 0},
         {DOC1_PER_CHILD[0] + " @ III квартал": None, DOC1_PER_CHILD[0] + " @ " + DOC1_YEAR: None,
          DOC1_PER_CHILD[1] + " @ " + DOC1_YEAR: None,
          DOC1_CHECK: "Среднесписочное число детей за III кв. не указано или равно нулю: затраты на "
                      "1 ребёнка в месяц за год не рассчитаны. Число детодней за II, III, IV кв. не "
                      "указано или равно нулю: затраты на 1 детодень за год не рассчитаны."}),
    ],
    # More cases of DOC2 and DOC9 are in CostWorkbookCases below.
    "DOC2": [
        ("as it opens", {}, {"1. * @ Отклонение .. Отклонение, %": None,
                               "2. * .. Себестоимость всего @ Затраты, тенге>план .. "
                               "На 1 ребёнка в месяц, тенге>факт": None,
                               "3. * @ План .. Отклонение, %": None,
                               "4. * .. Доходы всего @ План, тенге .. Отклонение, %": None,
                               "5. * @ План .. Отклонение, %": None}),
        ("a plan without fact",
         {"1. №1 .. №7 @ План": [60, 40, 12, 247, 12000, 8000, 65000],
          DOC2_ITEMS + " @ Затраты, тенге>план": YEAR_PLAN,
          "4. Плата родителей за содержание детей .. Прочие доходы @ План, тенге":
              [21600000, 1200000, 0]},
         {"2. Себестоимость всего @ Затраты, тенге>план": sum(YEAR_PLAN),
          "2. Себестоимость всего @ план, %": 1,
          "2. Себестоимость всего @ На 1 ребёнка в месяц, тенге>план": NUMBER,
          "2. Себестоимость всего+1 @ B": "",  # no warning under the total
          "2. * .. Себестоимость всего @ Отклонение (факт − план)>тенге .. %": None,
          "2. * @ факт, % .. изменение, п.п.": None, "3. * @ План": NUMBER,
          "3. * @ Факт .. Отклонение, %": None, "4. Доходы всего @ План, тенге": NUMBER,
          "4. Доходы всего @ Отклонение, тенге .. Отклонение, %": None,
          "5. * @ План": NUMBER, "5. * @ Факт .. Отклонение, тенге": None}),
        ("a fact for fewer income sources than the plan",
         {"1. %s @ План .. Факт" % CHILDREN: 60, "1. Число месяцев в периоде @ План .. Факт": 12,
          DOC2_ITEMS + " @ Затраты, тенге>план": YEAR_PLAN,
          DOC2_ITEMS + " @ Затраты, тенге>факт": YEAR_PLAN,
          "4. Плата родителей за содержание детей .. Платные дополнительные услуги "
          "@ План, тенге": [21600000, 1200000],
          "4. Плата родителей за содержание детей @ Факт, тенге": 21600000},
         {"4. Доходы всего @ Факт, тенге": 21600000,
          "4. Доходы всего @ Отклонение, тенге .. Отклонение, %": None,
          "5. Доходы всего, тенге @ Факт": None,
          "5. Результат за период (доходы − себестоимость), тенге @ Факт": None,
          "5. Результат за период (доходы − себестоимость), тенге @ План": NUMBER,
          "2. Себестоимость всего @ Отклонение (факт − план)>тенге": 0,
          "2. Себестоимость всего+1 @ B": ""}),
        ("an article of her own in a spare row",  # 100 000 an item, and 50 000 / 70 000
         {"1. %s @ План .. Факт" % CHILDREN: 60, "1. Число месяцев в периоде @ План .. Факт": 12,
          DOC2_ITEMS + " @ " + DOC2_COSTS: 100000, "2. №11 @ " + DOC2_COSTS: [50000, 70000]},
         {"2. Себестоимость всего @ " + DOC2_COSTS: [1050000, 1070000],
          "2. Себестоимость всего @ план, % .. факт, %": 1,
          "2. №11 @ план, % .. факт, %": [50000 / 1050000, 70000 / 1070000],
          "2. Себестоимость всего @ На 1 ребёнка в месяц, тенге>план .. "
          "На 1 ребёнка в месяц, тенге>факт": [1050000 / 720, 1070000 / 720],
          "3. Себестоимость на 1 ребёнка в месяц, тенге @ План .. Факт":
              [round(1050000 / 720), round(1070000 / 720)],
          "2. Себестоимость всего+1 @ B": ""}),
    ],
    "DOC9": [
        ("as it opens", {}, {"1. * @ Значение": None, "2. * .. Итого налогов и отчислений @ "
                               "Ставка .. Принято в расчёт, тенге": None,
                               DOC9_ITEMS + " .. Себестоимость всего @ Затраты за период, тенге "
                               ".. На 1 фактический детодень, тенге": None,
                               "4. * @ Тенге": None,
                               "5. * .. Доходы всего @ По расчёту, тенге .. Принято в расчёт, "
                               "тенге": None, "6. * @ За период, тенге .. На 1 ребёнка в месяц, "
                               "тенге": None}),
        ("an article of her own in a spare row",
         {"1. Число месяцев в периоде @ Значение": 1,
          "1. Дети на местах по государственному образовательному заказу, чел. .. Дети на "
          "платных местах, чел. @ Значение": [40, 20],
          "3. Питание .. Прочие расходы @ Затраты за период, тенге": 100000,
          "3. №11 @ Затраты за период, тенге": 50000},
         {"3. Себестоимость всего @ Затраты за период, тенге .. На 1 ребёнка в месяц, тенге":
              [850000, 1, 850000 / 60], "3. №11 @ Доля, %": 50000 / 850000,
          "3. Себестоимость всего+1 @ B": ""}),
    ],
    "DOC10": [
        ("the example", None,
         {"1. Заполнено статей @ " + DOC10_BEFORE: "все", "1. Заполнено статей @ " + DOC10_NOW: "все",
          CONCLUSIONS[0] + " @ C": "Оплата труда",
          CONCLUSIONS[1] + " @ C": "Налоги и отчисления с оплаты труда",
          CONCLUSIONS[2] + " @ C": "Аренда помещения", CONCLUSIONS[3] + " @ C": "Оплата труда",
          CONCLUSIONS[3] + " @ G": NUMBER}),
        ("every cost down by 10 %", doc10_case(PREVIOUS, [v * 0.9 for v in PREVIOUS]),
         dict(NONE_GREW, **{CONCLUSIONS[0] + " @ C": "Оплата труда",
                            "1. Себестоимость всего @ темп роста, %": 0.9})),
        ("no change at all", doc10_case(PREVIOUS, PREVIOUS),
         dict(NONE_GREW, **{CONCLUSIONS[0] + " @ C": "Оплата труда",
                            "1. Себестоимость всего @ Изменение>сумма, тенге": 0})),
        ("two items tied", doc10_case([100, 100, 200] + [0] * 7, [150, 150, 200] + [0] * 7),
         {CONCLUSIONS[0] + " @ C": "Питание", CONCLUSIONS[1] + " @ C": "Оплата труда (и ещё 1)",
          CONCLUSIONS[1] + " @ G": 5.0, CONCLUSIONS[2] + " @ C": "Питание",
          CONCLUSIONS[3] + " @ C": "Оплата труда (и ещё 1)", CONCLUSIONS[3] + " @ G": 0.125}),
        ("a single item", doc10_case([1000000] + [0] * 9, [1200000] + [0] * 9),
         {CONCLUSIONS[0] + " @ C": "Оплата труда", CONCLUSIONS[1] + " @ C": "доли статей не выросли",
          CONCLUSIONS[2] + " @ C": "доли статей не снизились", CONCLUSIONS[3] + " @ C": "Оплата труда",
          CONCLUSIONS[3] + " @ G": 0.2}),
        ("a year against a quarter",
         doc10_case(PREVIOUS, [v / 4 for v in PREVIOUS], **{
             "2. %s @ %s .. %s" % (CHILDREN, DOC10_PERIODS[0], DOC10_PERIODS[1]): 58,
             "2. Число месяцев в периоде @ " + DOC10_PERIODS[0]: 12,
             "2. Число месяцев в периоде @ " + DOC10_PERIODS[1]: 3}),
         {"1. * .. Себестоимость всего @ Изменение>сумма, тенге .. темп роста, %": None,
          "1. * .. Себестоимость всего @ вклад в рост затрат, %": None,
          DOC10_ITEMS + " @ " + DOC10_SHARES[1]: NUMBER,
          DOC10_ITEMS + " @ структуры, п.п.": NUMBER,
          DOC10_PER_CHILD + DOC10_PERIODS[0]: round(sum(PREVIOUS) / 58 / 12),
          DOC10_PER_CHILD + DOC10_PERIODS[1]: round(sum(PREVIOUS) / 4 / 58 / 3),
          DOC10_PER_CHILD + "Изменение": 0, CONCLUSIONS[0] + " @ C": "Оплата труда",
          CONCLUSIONS[3] + " @ C": "", "1. Заполнено статей+1 @ A": "Периоды разной длины (12 и 3 "
          "мес.): суммы и их изменение не сравниваются, сравниваются структура затрат и "
          "себестоимость на 1 ребёнка в месяц."}),
        ("the previous period only",
         {DOC10_ITEMS + " @ " + DOC10_BEFORE: PREVIOUS, "2. %s @ %s" % (CHILDREN, DOC10_PERIODS[0]): 57,
          "2. Число месяцев в периоде @ " + DOC10_PERIODS[0]: 12},
         {"1. Заполнено статей @ " + DOC10_BEFORE: "все", "1. Заполнено статей @ " + DOC10_NOW: "",
          DOC10_ITEMS + " @ " + DOC10_SHARES[0]: NUMBER, DOC10_PER_CHILD + DOC10_PERIODS[0]: NUMBER,
          "1. * .. Себестоимость всего @ %s .. вклад в рост затрат, %%" % DOC10_SHARES[1]: None,
          DOC10_PER_CHILD + DOC10_PERIODS[1] + " .. Темп роста, %": None,
          "3. * @ C": "", "3. * @ G": ""}),
        ("the current period holding 6 of its 10 items",
         {DOC10_ITEMS + " @ " + DOC10_BEFORE: PREVIOUS,
          "1. Оплата труда .. Амортизация основных средств @ " + DOC10_NOW: PREVIOUS[:6],
          "2. %s @ %s .. %s" % (CHILDREN, DOC10_PERIODS[0], DOC10_PERIODS[1]): 58,
          "2. Число месяцев в периоде @ %s .. %s" % DOC10_PERIODS: 12},
         {"1. Заполнено статей @ " + DOC10_NOW: "6 из 10",
          DOC10_ITEMS + " @ " + DOC10_SHARES[0]: NUMBER, "1. * @ " + DOC10_SHARES[1]: None,
          "1. * @ структуры, п.п. .. вклад в рост затрат, %": None,
          "1. Себестоимость всего @ Изменение>сумма, тенге .. темп роста, %": None,
          "1. Себестоимость всего @ вклад в рост затрат, %": None,
          "1. Оплата труда .. Амортизация основных средств @ Изменение>сумма, тенге .. "
          "темп роста, %": NUMBER,
          DOC10_PER_CHILD + DOC10_PERIODS[0]: NUMBER, DOC10_PER_CHILD + DOC10_PERIODS[1]: None,
          DOC10_PER_CHILD + "Изменение .. Темп роста, %": None,
          "3. * @ C": "", "3. * @ G": ""}),
    ],
}

# The sheet that holds the filled-in example, beside the blank working sheet (and the sheets
# named so after it, for a workbook of several), and what marks each page of it in print.
EXAMPLE = "Пример"
EXAMPLE_MARK = "ОБРАЗЕЦ ЗАПОЛНЕНИЯ"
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


class Layout:
    """Where the cells of a sheet stand, found as the accountant finds them: its numbered
    tables (a title "1. …" in column A, down to the next title or the first empty row under its
    headings), in each the rows
    by their label in column B or their number in column A, and the columns by their headings
    (the rows between the title and the first numbered row; a merged heading heads every column
    it spans). References are described above RELATIONS."""

    TITLE = re.compile(r"(\d+\.)\s")

    def __init__(self, sheet):
        cursor = sheet.createCursor()
        cursor.gotoEndOfUsedArea(False)
        end = cursor.RangeAddress
        area = sheet.getCellRangeByPosition(0, 0, max(end.EndColumn, 1), end.EndRow)
        shown, contents = area.getDataArray(), area.getFormulaArray()
        self.labels = [row[1].strip() if isinstance(row[1], str) else "" for row in shown]
        self.numbers = [row[0] if is_number(row[0]) else None for row in shown]
        titles = [(m[1], r) for r, row in enumerate(shown)
                  if isinstance(row[0], str) and (m := self.TITLE.match(row[0]))]
        self.tables = {}  # "1." -> (title row, last row), zero-based
        self.headings = {}  # "1." -> (heading rows, for each column the headings over it)
        for i, (name, first) in enumerate(titles):
            last = titles[i + 1][1] - 1 if i + 1 < len(titles) else len(shown) - 1
            body = next((r for r in range(first + 1, last + 1) if self.numbers[r] is not None),
                        first + 1)  # an empty row among the headings (a period not named yet)
            last = next((r - 1 for r in range(body, last + 1) if not any(contents[r])), last)
            self.tables[name] = (first, last)
            rows = []
            over = [[] for _ in shown[0]]
            for r in range(first + 1, last + 1):  # headings: rows of texts above the items
                if self.numbers[r] is not None or any(is_number(v) for v in shown[r]):
                    break
                rows.append(r)
                for c, text in enumerate(shown[r]):
                    if isinstance(text, str) and text.strip():
                        merged = sheet.createCursorByRange(sheet.getCellByPosition(c, r))
                        merged.collapseToMergedArea()
                        a = merged.RangeAddress
                        for k in range(a.StartColumn, a.EndColumn + 1):
                            over[k].append(text.strip())
            self.headings[name] = (rows, over)

    def resolve(self, ref):
        """A reference (or several joined by "; ") -> addresses, as "C9:F18 C20:F20"."""
        return " ".join(self.address(part) for part in ref.split("; "))

    def address(self, ref):
        where, at, columns = ref.partition(" @ ")
        if not at:
            raise AssertionError("no columns in the reference %r" % ref)
        m = self.TITLE.match(where)
        table, rows = (m[1], where[m.end():]) if m else (None, where)
        if table is not None and table not in self.tables:
            raise AssertionError("no table %s for %r" % (table, ref))
        first_rows = self.rows(table, rows.split(" .. ")[0], ref)
        if table is None:  # the table the row stands in, for its headings
            table = next((t for t, (a, b) in self.tables.items() if a <= first_rows[0] <= b),
                         None)
        spans = [self.rows(table, part, ref) for part in rows.split(" .. ")]
        r1, r2 = spans[0][0], spans[-1][-1]
        parts = columns.split(" .. ")
        c1, c2 = self.column(table, parts[0], ref), self.column(table, parts[-1], ref)
        if r2 < r1 or c2 < c1:
            raise AssertionError("the reference %r runs backwards" % ref)
        return "%s:%s" % (name_of((c1, r1)), name_of((c2, r2)))

    def rows(self, table, key, ref):
        """The rows of one part of a reference's ROWS, in order."""
        m = re.fullmatch(r"(.*?)\+(\d+)", key)
        if m:
            return [r + int(m[2]) for r in self.rows(table, m[1], ref)][-1:]
        first, last = self.tables[table] if table else (0, len(self.labels) - 1)
        heading_rows = self.headings[table][0] if table else []
        if key == "^":
            found = heading_rows[-1:]
        elif key == "*":
            body = range(len(heading_rows) + first + 1, last + 1)
            found = list(itertools.takewhile(
                lambda r: self.numbers[r] is not None or not self.labels[r], body))
        elif key.startswith("№"):
            found = [r for r in range(first + 1, last + 1) if self.numbers[r] == float(key[1:])]
        else:
            found = [r for r in range(first, last + 1) if self.labels[r] == key][:1]
        if not found:
            raise AssertionError("no row %r in %r" % (key, ref))
        if found != list(range(found[0], found[-1] + 1)):
            raise AssertionError("the rows %r of %r are not together" % (key, ref))
        return found

    def column(self, table, key, ref):
        """The column of one part of a reference's COLUMNS."""
        if re.fullmatch("[A-Z]{1,2}", key):
            return column_number(key)
        path = key.split(">")
        over = self.headings[table][1] if table else []

        def matches(headings):  # the parts in order, from the top; a heading may go on
            rest = iter(headings)  # with a name the accountant typed ("…: 2024 год")
            return all(any(h == part or h.startswith(part + ": ") for h in rest) for part in path)

        found = [c for c, headings in enumerate(over) if matches(headings)]
        if not found:
            raise AssertionError("no column %r in %r" % (key, ref))
        if any(over[c] != over[found[0]] for c in found):
            raise AssertionError("the column %r of %r is ambiguous" % (key, ref))
        return found[0]  # a merged heading without sub-headings: its first column


def resolved(document, entry):
    """An entry of RELATIONS, RULES or CASES with every reference turned into addresses in the
    workbook's first sheet as it is now."""
    layout = Layout(document.Sheets.getByIndex(0))

    def walk(v):
        if isinstance(v, str):
            return layout.resolve(v) if " @ " in v else v
        if isinstance(v, dict):
            return {walk(k): walk(x) for k, x in v.items()}
        if isinstance(v, (list, tuple)):
            return type(v)(walk(x) for x in v)
        return v

    return walk(entry)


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
        # The example's figures: on the sheet «Пример», laid out as this one, or in this one.
        self.example = dict(self.inputs)
        if document.Sheets.hasByName(EXAMPLE):
            shown = document.Sheets.getByName(EXAMPLE).getCellRangeByPosition(
                0, 0, end.EndColumn, end.EndRow).getDataArray()
            self.example = {(c, r): shown[r][c] if is_number(shown[r][c]) else None
                            for c, r in self.inputs}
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
    def named(cell):  # a cell in the row of an item with a name in column B
        return book.value((1, cell[1])) != ""

    def complete(cells):
        return all(is_number(book.value(c)) for c in cells if named(c))

    holds = True
    if "full" in when:
        holds &= complete(c for line in grid_of(when["full"]) for c in line)
    if "each" in when:
        columns = list(zip(*grid_of(when["each"])))
        started = [any(is_number(book.value(c)) for c in column) for column in columns]
        done = [complete(column) for column in columns]
        holds &= all(d or not s for d, s in zip(done, started)) and any(done)
    if "alike" in when:
        holds &= len({book.value(c) for line in grid_of(when["alike"]) for c in line
                      if is_number(book.value(c))}) <= 1
    return holds


def full_pattern(book):
    """Every input filled in: the example's figures, or made-up ones from a fixed seed."""
    rng = random.Random(SEED)
    return {cell: v if v is not None else float(rng.randint(1, 400) * 25)
            for cell, v in book.example.items()}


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
    picked = set()  # the workbooks to test, if not all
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
        """The workbooks: the .xls files of the folder (those picked, if any)."""
        stems = sorted(f[:-4] for f in os.listdir(self.folder)
                       if f.startswith("DOC") and f.endswith(".xls"))
        self.assertTrue(stems, "no workbooks in %s" % self.folder)
        if self.picked:
            self.assertLessEqual(self.picked, set(stems), "picked workbooks not in the folder")
            stems = [s for s in stems if s in self.picked]
        return stems

    def entry(self, table, stem, document):
        """A workbook's entry in a table of what to check, its references found in the opened
        workbook: each workbook needs one."""
        self.assertIn(stem, table, "%s.xls has no entry to check" % stem)
        return resolved(document, table[stem])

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
                relations = self.entry(RELATIONS, stem, document)
                hundred = self.entry(RULES, stem, document)["hundred"]
                self.check_workbook(Workbook(document), relations, hundred)

    def check_workbook(self, book, relations, hundred):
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
            if name == "all filled":
                faults += [shows_wrong(book, c, 1.0) for ref in hundred for c in sum(cells_of(ref), [])]
            self.assertEqual([f for f in faults if f], [], "filled in: %s" % name)

    def test_a_blank_to_start_and_the_example_beside_it(self):
        for stem in self.workbooks():
            with self.subTest(workbook=stem), self.opened(stem) as document:
                book = Workbook(document)
                names = list(document.Sheets.ElementNames)
                examples = [i for i, n in enumerate(names) if n.startswith(EXAMPLE)]
                faults = []
                if document.CurrentController.ActiveSheet.Name != names[0]:
                    faults.append("opens on %s" % document.CurrentController.ActiveSheet.Name)
                faults += ["input %s holds %r" % (name_of(c), v)
                           for c, v in sorted(book.inputs.items()) if v is not None]
                if EXAMPLE not in names[1:]:
                    faults.append("no sheet %s beside the working sheet: %r" % (EXAMPLE, names))
                elif not any(v is not None for v in book.example.values()):
                    faults.append("the example holds no figure")
                for i in examples:
                    if not document.Sheets.getByIndex(i).isProtected():
                        faults.append("%s is not protected" % names[i])
                self.assertEqual(faults, [])
                for i in examples:  # each printed alone, from a fresh copy
                    with self.opened(stem) as copy:
                        pages = printed_pages(copy, self.office.dir, i)
                    self.assertTrue(pages, "%s prints nothing" % names[i])
                    faults += ["page %d of %s is not marked as an example" % (n, names[i])
                               for n, page in enumerate(pages, 1) if EXAMPLE_MARK not in page]
                self.assertEqual(faults, [])

    def test_formulas_are_protected_and_inputs_validated(self):
        for stem in self.workbooks():
            with self.subTest(workbook=stem), self.opened(stem) as document:
                rules = self.entry(RULES, stem, document)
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
        for stem in self.workbooks():
            with self.subTest(workbook=stem):
                with self.opened(stem) as document:
                    rules = self.entry(RULES, stem, document)
                for items, _ in rules["blocks"]:
                    rows = [line[0][1] for line in cells_of(items)]
                    for where, row in (("above the first item", rows[0]),
                                       ("among the items", rows[len(rows) // 2]),
                                       ("right above the total", rows[-1] + 1)):
                        with self.subTest(block=items, inserted=where), \
                                self.opened(stem) as document:
                            self.check_inserted_row(document, stem, rules, rows, row)

    def check_inserted_row(self, document, stem, rules, rows, row):
        book = Workbook(document)
        book.document.enableAutomaticCalculation(False)
        book.fill(full_pattern(book))
        follow = [cell for ref in rules["follow"] for cell in sum(cells_of(ref), [])]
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
        # Found again by their labels, the items take in the inserted row.
        for relation in self.entry(RELATIONS, stem, document):
            faults += check_relation(after, relation)
        moved = self.entry(RULES, stem, document)["follow"]
        for cell, old in zip([c for ref in moved for c in sum(cells_of(ref), [])], before):
            new = after.value(cell)
            if not (is_number(old) and is_number(new) and abs(new - old) > 1e-9):
                faults.append("%s does not follow the inserted row: %r, then %r" %
                              (name_of(cell), old, new))
        # A figure the inserted row cannot show without formulas is allowed only when a
        # printed check line names the row.
        own = {name_of((c, row)) for c in range(after.area.Columns.Count)}
        lacking = [f for f in faults if f.split()[0] in own and " is blank " in f]
        if lacking and any("Строка %d " % (row + 1) in t for t in screen_text(document)):
            faults = [f for f in faults if f not in lacking]
        self.assertEqual(faults, [])

    def test_deleting_an_item_keeps_every_figure_right(self):
        # The first item, and the one other sections look up by name (food), each deleted in
        # a workbook filled in throughout: no error, every relation holds, shares make 100 %.
        for stem in self.workbooks():
            with self.subTest(workbook=stem):
                with self.opened(stem) as document:
                    items = [line[0][1] for line in
                             cells_of(self.entry(RULES, stem, document)["blocks"][0][0])]
                    labels = [Layout(document.Sheets.getByIndex(0)).labels[r] for r in items]
                for label in (labels[0], "Питание"):
                    if label not in labels:
                        continue
                    with self.subTest(deleted=label), self.opened(stem) as document:
                        book = Workbook(document)
                        book.document.enableAutomaticCalculation(False)
                        book.fill(full_pattern(book))
                        book.sheet.unprotect("")  # as the guidance says: a row of formulas
                        book.sheet.Rows.removeByIndex(items[labels.index(label)], 1)
                        after = Workbook(document)
                        after.recalculate()
                        faults = ["error values in " + e for e in after.errors()]
                        for relation in self.entry(RELATIONS, stem, document):
                            faults += check_relation(after, relation)
                        for ref in resolved(document, RULES[stem]["hundred"]):
                            faults += [shows_wrong(after, c, 1.0) for c in sum(cells_of(ref), [])]
                        self.assertEqual([f for f in faults if f], [])

    def test_every_cell_keeps_to_excel_97(self):
        for stem in self.workbooks():
            with self.subTest(workbook=stem), self.opened(stem) as document:
                faults = []
                for i in range(document.Sheets.Count):
                    sheet = document.Sheets.getByIndex(i)
                    for a in sheet.queryContentCells(4 | 16).RangeAddresses:  # STRING, FORMULA
                        block = sheet.getCellRangeByPosition(
                            a.StartColumn, a.StartRow, a.EndColumn, a.EndRow).getFormulaArray()
                        for r, line in enumerate(block, a.StartRow):
                            for c, content in enumerate(line, a.StartColumn):
                                where = "%s!%s" % (sheet.Name, name_of((c, r)))
                                faults += excel_97_faults(where, content)
                self.assertEqual(faults, [])

    def test_an_article_beyond_the_rows_of_tables_2_and_3_is_named(self):
        # DOC1's tables 2 and 3 repeat table 1's articles row by row. A fourteenth article,
        # added as the guidance says (its spare row copied above the total), is named by the
        # check line until tables 2 and 3 have a row for it too; then its share counts again.
        if self.picked and "DOC1" not in self.picked:
            self.skipTest("DOC1 is not picked")
        with self.opened("DOC1") as document:
            book = Workbook(document)
            book.document.enableAutomaticCalculation(False)
            book.fill(dict(book.example))
            book.sheet.unprotect("")

            def copy_last_row(table):  # the row above the table's total, inserted again there
                total = cells_of(resolved(document, table + " Итого затрат @ A"))[0][0][1]
                book.sheet.Rows.insertByIndex(total, 1)
                end = Workbook(document).area.RangeAddress.EndColumn
                source = book.sheet.getCellRangeByPosition(0, total - 1, end, total - 1)
                book.sheet.copyRange(book.sheet.getCellByPosition(0, total).CellAddress,
                                     source.RangeAddress)
                return total

            row = copy_last_row("1.")
            book.sheet.getCellByPosition(1, row).setString("Охрана")
            for c in range(2, 6):
                book.sheet.getCellByPosition(c, row).setValue(150000.0 * c)
            check = resolved(document, "1. Заполнено статей+1 @ A")
            after = Workbook(document)
            after.recalculate()
            self.assertIn("больше, чем строк в таблицах 2 и 3", after.value(cells_of(check)[0][0]))
            copy_last_row("2.")
            copy_last_row("3.")
            after = Workbook(document)
            after.recalculate()
            check, shares = (resolved(document, "1. Заполнено статей+1 @ A"),
                             resolved(document, "3. Итого затрат @ I квартал .. За год"))
            names = [after.value(c) for line in cells_of(resolved(document, "2. * @ B"))
                     for c in line]
            self.assertEqual((after.value(cells_of(check)[0][0]), names[-1]), ("", "Охрана"))
            self.assertEqual([f for f in (shows_wrong(after, c, 1.0) for c in cells_of(shares)[0])
                              if f], [])

    def test_the_print_carries_no_guidance_and_splits_no_table(self):
        for stem in self.workbooks():
            with self.subTest(workbook=stem), self.opened(stem) as document:
                if not any(GUIDANCE.search(t) for t in screen_text(document)):
                    faults = ["no guidance on screen"]
                else:
                    faults = []
                pages = printed_pages(document, self.office.dir, 0)
                title = document.DocumentProperties.Title
                for n, page in enumerate(pages, 1):
                    if title not in page:
                        faults.append("page %d does not carry the title %r" % (n, title))
                    faults += ["page %d prints %r" % (n, m[0]) for m in GUIDANCE.finditer(page)]
                sheet = Workbook(document).sheet
                breaks = [b.Position for b in sheet.getRowPageBreaks()]
                for table, (first, last) in Layout(sheet).tables.items():
                    faults += ["table %s is split before row %d" % (table, p + 1)
                               for p in breaks if first < p <= last]
                end = max(a.EndColumn for a in sheet.getPrintAreas())
                faults += ["the print is split before column %s" % name_of((p, 0))[:-1]
                           for p in (b.Position for b in sheet.getColumnPageBreaks())
                           if 0 < p <= end]
                self.assertTrue(pages, "nothing printed")
                self.assertEqual(faults, [])

    def test_charts_plot_their_ranges_and_print(self):
        for stem in self.workbooks():
            with self.subTest(workbook=stem), self.opened(stem) as document:
                sheet = Workbook(document).sheet
                charts = [sheet.Charts.getByIndex(i) for i in range(sheet.Charts.Count)]
                plotted = [{(c, r) for a in chart.getRanges()
                            for c in range(a.StartColumn, a.EndColumn + 1)
                            for r in range(a.StartRow, a.EndRow + 1)} for chart in charts]
                faults = []
                for wanted in self.entry(RULES, stem, document)["charts"]:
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
        for stem in self.workbooks():
            with self.subTest(workbook=stem), self.opened(stem) as document:
                cases = self.entry(CASES, stem, document)
                book = Workbook(document)
                book.document.enableAutomaticCalculation(False)
                for name, given, expected in cases:
                    with self.subTest(case=name):
                        book.fill(self.case_inputs(book, given))
                        faults = []
                        for ref, want in expected.items():
                            cells = sum(cells_of(ref), [])
                            wants = want if isinstance(want, list) else [want] * len(cells)
                            self.assertEqual(len(wants), len(cells), ref)
                            faults += [shows_wrong(book, c, w) for c, w in zip(cells, wants)]
                        self.assertEqual([f for f in faults if f], [])

    def test_a_second_engine_computes_the_same(self):
        # Gnumeric recalculates the saved file in each case: blank, filled in throughout, and
        # as in CASES; every computed cell of every sheet must show what LibreOffice shows.
        for stem in self.workbooks():
            with self.subTest(workbook=stem), self.opened(stem) as document:
                book = Workbook(document)
                book.document.enableAutomaticCalculation(False)
                cases = [("empty", dict.fromkeys(book.inputs)), ("all filled", full_pattern(book))]
                cases += [(name, self.case_inputs(book, given))
                          for name, given, _ in self.entry(CASES, stem, document)]
                for name, values in cases:
                    with self.subTest(case=name):
                        book.fill(values)
                        computed = second_engine(document, self.office.dir)
                        self.assertEqual(engines_disagree(document, computed), [])

    def case_inputs(self, book, given):
        if given is None:
            return dict(book.example)
        values = dict.fromkeys(book.inputs)
        for ref, v in given.items():
            cells = sum(cells_of(ref), [])
            numbers = v if isinstance(v, list) else [v] * len(cells)
            self.assertEqual(len(numbers), len(cells), ref)
            for cell, number in zip(cells, numbers):
                self.assertTrue(cell in book.inputs, "%s is not an input" % name_of(cell))
                values[cell] = float(number)
        return values


def second_engine(document, folder):
    """What Gnumeric computes from the workbook as it is filled in now, saved as the user's
    file would be: for each sheet, its rows of values as shown (numbers in full precision)."""
    xls = os.path.join(folder, "second-engine.xls")
    document.storeToURL(uno.systemPathToFileUrl(xls), (prop("FilterName", "MS Excel 97"),))
    out = os.path.join(folder, "second-engine")
    shutil.rmtree(out, ignore_errors=True)
    os.mkdir(out)
    subprocess.run(["ssconvert", "--recalc", "--export-file-per-sheet",
                    "--export-type=Gnumeric_stf:stf_assistant", "-O", "format=raw charset=UTF-8",
                    xls, os.path.join(out, "%n.csv")], check=True, capture_output=True)
    sheets = []
    for i in range(document.Sheets.Count):
        with open(os.path.join(out, "%d.csv" % i), newline="", encoding="utf-8") as f:
            sheets.append(list(csv.reader(f)))
    return sheets


def engines_disagree(document, computed):
    """The formula cells whose value differs between LibreOffice and `computed`, as strings."""
    faults = []
    for i, rows in enumerate(computed):
        sheet = document.Sheets.getByIndex(i)
        for a in sheet.queryContentCells(16).RangeAddresses:  # CellFlags.FORMULA
            block = sheet.getCellRangeByPosition(
                a.StartColumn, a.StartRow, a.EndColumn, a.EndRow).getDataArray()
            for r, line in enumerate(block, a.StartRow):
                for c, ours in enumerate(line, a.StartColumn):
                    theirs = rows[r][c] if r < len(rows) and c < len(rows[r]) else ""
                    if isinstance(ours, float):
                        with contextlib.suppress(ValueError):
                            if abs(float(theirs) - ours) <= 1e-9 * max(1.0, abs(ours)):
                                continue
                    elif ours == theirs:
                        continue
                    faults.append("%s!%s: LibreOffice %r, Gnumeric %r" %
                                  (sheet.Name, name_of((c, r)), ours, theirs))
    return faults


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


# What Excel 97-2003 takes: a formula of at most 1024 characters, with functions nested at most 7
# deep and texts in it of at most 255 characters; a cell shows at most 1024 characters. A newer
# Excel saving the workbook in this format turns a formula beyond them into #VALUE!.
EXCEL_97 = {"length": 1024, "nesting": 7, "text in a formula": 255}


def excel_97_faults(where, content):
    """What in a cell's content (a text, or a formula as LibreOffice gives it) Excel 97-2003
    does not take."""
    faults = []
    if len(content) > EXCEL_97["length"]:
        faults.append("%s holds %d characters" % (where, len(content)))
    if not content.startswith("="):
        return faults
    texts = re.findall(r'"((?:[^"]|"")*)"', content)
    if any(len(t) > EXCEL_97["text in a formula"] for t in texts):
        faults.append("%s has a text of %d characters" % (where, max(map(len, texts))))
    depth = deepest = 0
    opened = []  # for each open parenthesis, whether a function opened it
    for m in re.finditer(r"([A-Z][A-Z0-9.]*)?\(|\)", re.sub(r'"(?:[^"]|"")*"', '""', content)):
        if m.group(0) == ")":
            depth -= opened.pop()
        else:
            opened.append(bool(m.group(1)))
            depth += opened[-1]
            deepest = max(deepest, depth)
    if deepest > EXCEL_97["nesting"]:
        faults.append("%s nests functions %d deep" % (where, deepest))
    return faults


def printed_pages(document, folder, sheet):
    """The text of each page of one sheet as printed (the other sheets are left out)."""
    keep = document.Sheets.getByIndex(sheet).Name
    for name in document.Sheets.ElementNames:
        if name != keep:
            document.Sheets.removeByName(name)
    pdf = os.path.join(folder, "printed.pdf")
    document.storeToURL(uno.systemPathToFileUrl(pdf), (prop("FilterName", "calc_pdf_Export"),))
    text = subprocess.run(["pdftotext", "-layout", pdf, "-"], check=True,
                          capture_output=True, text=True).stdout
    return [" ".join(page.split()) for page in text.split("\f")[:-1]]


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
    """The first sheet of a workbook, its cells found as in the tables above (see Layout), so
    that a case reads as the accountant fills it in: ("Питание", "D") is the actual food cost,
    ("2. Питание", "Затраты, тенге>факт") the same."""

    def __init__(self, document):
        self.document = document
        self.sheet = document.Sheets.getByIndex(0)
        document.enableAutomaticCalculation(False)
        self.layout = Layout(self.sheet)

    def cell(self, label, column):
        return self.sheet.getCellRangeByName(self.layout.resolve("%s @ %s" % (label, column)))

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
            raise AssertionError("%s @ %s shows an error" % (label, column))
        kind = cell.getType().value
        if kind == "VALUE" or kind == "FORMULA" and cell.FormulaResultType2 == 1:  # VALUE
            return cell.getValue()
        return ""

    def below(self, label):
        """The text of column B in the row under a label: where a warning shows."""
        return self.cell(label + "+1", "B").getString()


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

    def setUp(self):
        if self.picked and not self.picked & {"DOC2", "DOC9"}:
            self.skipTest("neither DOC2 nor DOC9 is picked")

    def need(self, stem):
        if self.picked and stem not in self.picked:
            self.skipTest("%s is not picked" % stem)

    def open(self, stem):
        self.need(stem)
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
        people = Sheet(book.document)
        people.sheet = book.document.Sheets.getByName("Сотрудники")
        people.layout = Layout(people.sheet)
        first = people.cell("Итого за месяц", "B").CellAddress.Row + 1 - 25  # 25 staff rows
        for i, (_, pay, born, pensioner, disability) in enumerate(staff):
            row = people.sheet.getCellRangeByName("C%d:F%d" % (first + i, first + i))
            row.setDataArray(((pay, born, pensioner, disability),))
        people.first = first
        book.fill({("Налоговый режим организации", "C"): regime,
                   ("Число месяцев в периоде", "C"): months, **dict(values)})
        return book, people

    def test_doc9_charges_each_employee_on_own_base_minimum_and_ceiling(self):
        self.need("DOC9")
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
        # An actual amount that got in as text is not taken, and the line under the total says so.
        self.assertEqual(book.below(CHARGES_TOTAL), "")
        book.fill({(CHARGES[2], "F"): "90 000"})
        self.assertEqual(book.value(CHARGES[2], "G"), computed[2])
        self.assertIn("текстом", book.below(CHARGES_TOTAL))

    def test_doc9_a_staff_row_inserted_without_formulas_is_named(self):
        book, people = self.doc9(GENERAL, staff=EMPLOYEES[:2])
        self.assertEqual(people.below("Итого за месяц"), "")
        people.sheet.Rows.insertByIndex(people.first + 1, 1)  # under the first employee
        people.sheet.getCellRangeByName("C%d" % (people.first + 2)).setValue(100000)
        book.document.calculateAll()
        self.assertEqual(people.sheet.getCellRangeByName("B%d" % (people.first + 27)).getString(),
                         "В строке %d нет формул: скопируйте в неё формулы строки выше, иначе её "
                         "налоги и отчисления не войдут в итог." % (people.first + 2))

    def test_opens_blank_beside_a_protected_example(self):
        blanks = {"DOC2": ["Организация:", "Анализируемый период:"],
                  "DOC9": ["Организация:", "Расчётный период"]}
        for stem, fields in blanks.items():
            with self.subTest(workbook=stem):
                book = self.open(stem)
                document, sheets = book.document, book.document.Sheets
                self.assertEqual(document.CurrentController.ActiveSheet.Name,
                                 sheets.getByIndex(0).Name)
                self.assertEqual([name_of(c) for c, v in Workbook(document).inputs.items()
                                  if v is not None], [])
                self.assertEqual([book.cell(f, "C").getString() for f in fields], ["", ""])
                examples = [n for n in sheets.ElementNames if n.startswith("Пример")]
                self.assertTrue(examples)
                for name in examples:  # protected, and marked inside what it prints
                    sheet = sheets.getByName(name)
                    self.assertTrue(sheet.isProtected(), name)
                    area = sheet.getPrintAreas()[0]
                    top = sheet.getCellRangeByPosition(area.StartColumn, area.StartRow,
                                                       area.StartColumn, area.StartRow + 1)
                    self.assertTrue(any(v.startswith("ОБРАЗЕЦ ЗАПОЛНЕНИЯ")
                                        for (v,) in top.getDataArray()), name)
                if stem == "DOC9":  # its staff sheet opens blank too
                    people = Sheet(document)
                    people.sheet = sheets.getByName("Сотрудники")
                    people.layout = Layout(people.sheet)
                    staff = people.sheet.getCellRangeByName(people.layout.resolve("2. * @ C .. F"))
                    self.assertEqual({v for row in staff.getDataArray() for v in row}, {""})

    def test_doc9_example_is_right_for_its_month(self):
        book = self.open("DOC9")
        example = Sheet(book.document)
        example.sheet = book.document.Sheets.getByName("Пример")
        example.layout = Layout(example.sheet)
        self.assertEqual(example.cell("Расчётный период", "C").getString(), "октябрь 2026 г.")
        weekdays = sum(datetime.date(2026, 10, d).weekday() < 5 for d in range(1, 32))
        # Republic Day, 25 October, is a Sunday in 2026: the Monday after is the day off.
        self.assertEqual(example.value("Число рабочих дней организации в периоде", "C"),
                         weekdays - 1)
        people = Sheet(book.document)
        people.sheet = book.document.Sheets.getByName("Пример — сотрудники")
        people.layout = Layout(people.sheet)
        rows = people.sheet.getCellRangeByName(
            people.layout.resolve("2. * @ C .. P")).getDataArray()
        named = [row for row in rows if row[0] != ""]
        self.assertGreaterEqual(len(named), 10)
        for pay, born, pensioner, disability, *charges in named:
            want = employer_charges(pay, born, pensioner, disability, GENERAL)
            self.assertEqual(dict(zip("GHIJKLMNOP", charges)), want)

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
    """Arguments: the documents folder, --workbooks=DOC1,DOC10 to test only those, and what
    unittest takes (test names, -v)."""
    rest = []
    for arg in sys.argv[1:]:
        if arg.startswith("--workbooks="):
            OfficeTestCase.picked = set(arg.split("=", 1)[1].split(","))
        elif not arg.startswith("-") and os.path.isdir(arg):
            OfficeTestCase.folder = arg
        else:
            rest.append(arg)
    sys.argv[1:] = rest
    signal.signal(signal.SIGTERM, terminated)
    unittest.main()


if __name__ == "__main__":
    main()
