#!/usr/bin/python3
"""Checks the format of the 28 embedded documents in store/documents.

Usage: test_document_files.py [documents-folder]   (default: store/documents)

Every DOCn (n = 1..28) must be there once, as an unencrypted OLE2 compound
file of major version 3 with 512-byte sectors and summary information: DOCn.xls
an Excel 97-2003 workbook, DOCn.doc a Word 97-2003 document marked Russian.
Which entries are workbooks is the catalogue's to say; its own test checks the
embedded documents against it. The compound files are read with olefile.

The reference cards DOC11 ... DOC27 are read as their reader sees them: each
identifies its act by number and date without repeating its title, dates its
status by the source it rests on, keeps what is not confirmed to one closing
block, lists its sources and the date it was checked, and holds no placeholder.
Each card's source (sources/DOCnn.fodt) must be what its text file
(sources/cards/docnn.md) gives, so that no edit is left unbuilt.

The templates (contracts, the commission's regulation, the order, the notices)
are handed over on paper, so what only helps the one filling them in lives in
Word comments, which LibreOffice does not print: the templates are printed to
PDF by LibreOffice (headless, soffice) and read back with pdftotext
(poppler-utils). No printed page carries guidance, and no page starts with the
last word or two of a sentence from the page before.

The templates are bilingual, Kazakh on the left and Russian on the right, clause by clause: each
is opened in LibreOffice and saved as flat OpenDocument, so that its tables and the language of
each paragraph and run are read as an office program reads them. Every numbered clause faces its
translation under the same number, the Kazakh column is marked Kazakh and the Russian one
Russian, and the Kazakh text is written in Kazakh letters only (no Latin or look-alike letter
inside a Kazakh word).
"""
import os
import re
import struct
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

import olefile

HERE = os.path.dirname(os.path.abspath(__file__))
DOCUMENTS = os.path.join(HERE, "..", "..", "store", "documents")


OLE_SIGNATURE = bytes.fromhex("D0CF11E0A1B11AE1")
BIFF_BOF = 0x0809
BIFF8 = 0x0600
WORKBOOK_GLOBALS = 0x0005
WORD_IDENT = 0xA5EC
RUSSIAN = 0x0419
KAZAKH = 0x043F  # the Kazakh column of the bilingual templates
# Character sprms whose operand is a language id (sprmCRgLid0_80, sprmCRgLid0).
LANGUAGE_SPRMS = (0x486D, 0x4873)
# Offsets in the Word file information block.
FIB_FLAGS = 0x0A  # fEncrypted is bit 8, fWhichTblStm bit 9
FIB_STSHF = 0x9A + 2 * 4  # FibRgFcLcb97: fcStshfOrig, lcbStshfOrig, fcStshf, lcbStshf
FIB_CLX = 0x9A + 33 * 8  # FibRgFcLcb97: fcClx, lcbClx (the piece table)
FIB_CCP = 0x4C  # FibRgLw97: ccpText, ccpFtn, ccpHdd, ccpMcr, ccpAtn (lengths of the text parts)

CARDS = range(11, 28)
MONTHS = "(января|февраля|марта|апреля|мая|июня|июля|августа|сентября|октября|ноября|декабря)"
ACT_DATE = re.compile(r"\b\d{1,2}\s" + MONTHS + r"\s\d{4}\s?(года|г\.)")
ACT_NUMBER = re.compile(r"№\s?\S*\d")
REGISTER_ID = re.compile(r"adilet\.zan\.kz|\b[VKZPU]\d{9}\w?")
DAY_DATE = re.compile(ACT_DATE.pattern + r"|\b\d{2}\.\d{2}\.\d{4}\b")
# Words that say what could not be confirmed: they belong in the closing block only.
HEDGES = re.compile(r"не удал|сохранённ\w* коп|доступн\w* коп|не сверен|не сверено|"
                    r"не подтвержд|не установлен|не найден|не прочитан|прочитать не|"
                    r"проверить не|просмотренн|из увиденных|по сообщени", re.IGNORECASE)
CLOSING = "Что сверить перед применением"
PLACEHOLDERS = re.compile(r"уточните|не указан|TODO|XXX|…|\.\.\.|___", re.IGNORECASE)

TEMPLATES = (3, 6, 7, 8, 28)
# Guidance speaks to the one filling in ("сверьте", "укажите"); the printed text speaks to the
# parties. Form captions such as "(нужное подчеркнуть)" are part of the printed form.
GUIDANCE_WORDS = re.compile(r"\b(сверьте|укажите|используйте|применяйте|заполните|впишите|удалите|"
                            r"памятка|примечани[а-я]* на полях|\w+(?:ңыз|ңіз))\b", re.IGNORECASE)
# One piece of each template's guidance: it must be in the template's comments, not on its pages.
GUIDANCE = {
    3: "заключают с работниками, которые непосредственно обслуживают",
    6: "согласительная комиссия не рассматривает: их разрешает суд",
    7: "смена материально ответственного лица",
    8: "составляется акт об отказе",
    28: "Пропуски Исполнитель заполняет",
}
# A page that starts with the tail of a sentence from the page before: one or two words that
# end it ("пункта 2.1.") or end a clause.
STRANDED = re.compile(r"^\S+( \S+)?[.;,:)]$")


def style_languages(stylesheet):
    """The language ids that a Word style sheet gives its styles (the operands of the language
    sprms)."""
    return {struct.unpack_from("<H", stylesheet, m.end())[0]
            for sprm in LANGUAGE_SPRMS
            for m in re.finditer(re.escape(struct.pack("<H", sprm)), stylesheet)
            if m.end() + 2 <= len(stylesheet)}


# The Kazakh alphabet (Cyrillic). A Kazakh word holds these letters only; a Latin "i", "ə", "ö",
# "h" or a letter of another Cyrillic alphabet ("ӧ", "ҡ", "ї") in its place is a typing fault
# that Word and a printer show as a different glyph or font.
KAZAKH_LETTERS = set("аәбвгғдеёжзийкқлмнңоөпрстуұүфхһцчшщъыіьэюя")
KAZAKH_ONLY = set("әғқңөұүһі")  # letters of Kazakh that Russian lacks
ROMAN = re.compile(r"[IVXLCDM]+")  # act numbers such as № 234-III
CLAUSE = re.compile(r"\s*(\d+(?:\.\d+)*\.?|[а-я]\))\s")


def foreign_letters(text):
    """The words of a Kazakh text that hold a letter outside the Kazakh alphabet (a Latin word
    is allowed only as a Roman numeral)."""
    bad = []
    for word in re.findall(r"[^\W\d_]+", text):
        if word.isascii():
            if not ROMAN.fullmatch(word):
                bad.append(word)
        elif not set(word.lower()) <= KAZAKH_LETTERS:
            bad.append(word)
    return bad


def clause_number(text):
    match = CLAUSE.match(text + " ")
    return match and match.group(1)


ODF = {"office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
       "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
       "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
       "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
       "fo": "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"}


def q(name):
    prefix, local = name.split(":")
    return "{%s}%s" % (ODF[prefix], local)


class OfficeText:
    """A Word document as LibreOffice reads it (saved as flat OpenDocument): its paragraphs and
    runs with the language each resolves to through its styles, and its tables."""

    def __init__(self, fodt):
        self.root = ET.parse(fodt).getroot()
        self.styles = {}
        for style in self.root.iter(q("style:style")):
            props = style.find(q("style:text-properties"))
            self.styles[(style.get(q("style:family")), style.get(q("style:name")))] = (
                style.get(q("style:parent-style-name")),
                props is not None and props.get(q("fo:language")))
        self.body = self.root.find(q("office:body")).find(q("office:text"))

    def language(self, family, name):
        while name:
            parent, language = self.styles.get((family, name), (None, None))
            if language:
                return language
            name = parent
        return None

    def runs(self, element, language=None):
        """(language, text) of each piece of text under element, comments left out."""
        tag = element.tag
        if tag == q("office:annotation"):
            return
        if tag == q("text:p") or tag == q("text:h"):
            language = self.language("paragraph", element.get(q("text:style-name"))) or language
        elif tag == q("text:span"):
            language = self.language("text", element.get(q("text:style-name"))) or language
        if element.text:
            yield language, element.text
        for child in element:
            yield from self.runs(child, language)
            if child.tail:
                yield language, child.tail

    def rows(self):
        """The cells of each table row, each as its list of (language, text) runs."""
        for row in self.body.iter(q("table:table-row")):
            yield [list(self.runs(cell)) for cell in row.findall(q("table:table-cell"))]


def office_texts(paths):
    """Each Word document opened and saved as flat OpenDocument by LibreOffice."""
    texts = {}
    with tempfile.TemporaryDirectory() as work:
        subprocess.run(["soffice", "-env:UserInstallation=file://%s/profile" % work, "--headless",
                        "--norestore", "--convert-to", "fodt", "--outdir", work] + list(paths),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
        for path in paths:
            fodt = os.path.join(work, os.path.splitext(os.path.basename(path))[0] + ".fodt")
            if not os.path.exists(fodt):
                raise RuntimeError("LibreOffice did not open %s" % path)
            texts[path] = OfficeText(fodt)
    return texts


def word_text(ole):
    """The main text of a Word 97-2003 document, from its piece table."""
    word = ole.openstream("WordDocument").read()
    table = ole.openstream("1Table").read()
    fc, lcb = struct.unpack_from("<II", word, FIB_CLX)
    clx = table[fc:fc + lcb]
    pos = 0
    while clx[pos] == 0x01:  # Prc: formatting, skipped
        pos += 3 + struct.unpack_from("<H", clx, pos + 1)[0]
    if clx[pos] != 0x02:
        raise ValueError("no piece table")
    size = struct.unpack_from("<I", clx, pos + 1)[0]
    plc = clx[pos + 5:pos + 5 + size]
    count = (size - 4) // 12
    cps = struct.unpack_from("<%dI" % (count + 1), plc, 0)
    text = []
    for i in range(count):
        fc_piece = struct.unpack_from("<I", plc, 4 * (count + 1) + 8 * i + 2)[0]
        chars = cps[i + 1] - cps[i]
        if fc_piece & 0x40000000:
            start = (fc_piece & 0x3FFFFFFF) // 2
            text.append(word[start:start + chars].decode("cp1252"))
        else:
            text.append(word[fc_piece:fc_piece + 2 * chars].decode("utf-16-le"))
    return "".join(text).replace("\r", "\n").replace("\x07", "\n")


def word_parts(ole):
    """What a Word document prints (main text, footnotes, headers and footers) and the text
    of its comments, which it does not print."""
    text = word_text(ole)
    fib = ole.openstream("WordDocument").read(FIB_CCP + 20)
    ccp_text, ccp_ftn, ccp_hdd, ccp_mcr, ccp_atn = struct.unpack_from("<5I", fib, FIB_CCP)
    printed = ccp_text + ccp_ftn + ccp_hdd
    comments = text[printed + ccp_mcr:printed + ccp_mcr + ccp_atn]
    return text[:printed], comments


def flat(text):
    return " ".join(text.split())


def around(pattern, text):
    """The first match of pattern in text with some context, for a failure message."""
    match = pattern.search(text)
    return match and text[max(0, match.start() - 60):match.end() + 60]


def printed_pages(paths):
    """Each document printed by LibreOffice to PDF with its default settings, as a list of the
    pages' text (pdftotext)."""
    pages = {}
    with tempfile.TemporaryDirectory() as work:
        subprocess.run(["soffice", "-env:UserInstallation=file://%s/profile" % work, "--headless",
                        "--norestore", "--convert-to", "pdf", "--outdir", work] + list(paths),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
        for path in paths:
            pdf = os.path.join(work, os.path.splitext(os.path.basename(path))[0] + ".pdf")
            if not os.path.exists(pdf):
                raise RuntimeError("LibreOffice did not print %s" % path)
            text = subprocess.run(["pdftotext", "-layout", pdf, "-"], check=True,
                                  capture_output=True, text=True).stdout
            pages[path] = [page for page in text.split("\f") if page.strip()]
    return pages


class DocumentFiles(unittest.TestCase):
    folder = DOCUMENTS

    def open(self, n, ext):
        path = os.path.join(self.folder, "DOC%d%s" % (n, ext))
        self.assertTrue(os.path.isfile(path), "%s is missing" % path)
        return path, olefile.OleFileIO(path)

    def test_every_document_has_its_format(self):
        for n in range(1, 29):
            with self.subTest(document="DOC%d" % n):
                there = [ext for ext in (".xls", ".doc")
                         if os.path.exists(os.path.join(self.folder, "DOC%d%s" % (n, ext)))]
                self.assertEqual(len(there), 1, "DOC%d.xls or DOC%d.doc, once: %s" % (n, n, there))
                ext = there[0]
                path, ole = self.open(n, ext)
                with ole:
                    self.check_compound_file(path, ole)
                    if ext == ".xls":
                        self.check_workbook(ole)
                    else:
                        self.check_word_document(ole)

    def check_compound_file(self, path, ole):
        with open(path, "rb") as f:
            self.assertEqual(f.read(8), OLE_SIGNATURE)
        self.assertEqual(ole.dll_version, 3, "major version")
        self.assertEqual(ole.sector_size, 512)
        self.assertEqual(os.path.getsize(path) % 512, 0, "size is not a whole number of sectors")
        self.assertTrue(ole.exists("\x05SummaryInformation"), "no summary information")
        self.assertIsNotNone(ole.get_metadata().title, "summary information without a title")
        self.assertFalse(ole.exists("EncryptionInfo") or ole.exists("EncryptedPackage"), "encrypted")

    def check_workbook(self, ole):
        self.assertTrue(ole.exists("Workbook"), "no Workbook stream")
        record, size, version, kind = struct.unpack("<HHHH", ole.openstream("Workbook").read(8))
        self.assertEqual((record, version, kind), (BIFF_BOF, BIFF8, WORKBOOK_GLOBALS))
        self.assertGreaterEqual(size, 16, "BIFF8 BOF record too short")
        # A FILEPASS record right after BOF would mean the workbook is encrypted.
        rest = ole.openstream("Workbook").read(4 + size + 2)
        self.assertNotEqual(struct.unpack_from("<H", rest, 4 + size)[0], 0x002F, "workbook is encrypted")

    def check_word_document(self, ole):
        for stream in ("WordDocument", "1Table"):
            self.assertTrue(ole.exists(stream), "no %s stream" % stream)
        fib = ole.openstream("WordDocument").read(0x200)
        ident, _, _, lid = struct.unpack_from("<HHHH", fib, 0)
        flags = struct.unpack_from("<H", fib, FIB_FLAGS)[0]
        self.assertEqual(ident, WORD_IDENT)
        self.assertEqual(lid, RUSSIAN, "file information block language is not Russian")
        self.assertFalse(flags & 0x0100, "document is encrypted")
        self.assertTrue(flags & 0x0200, "tables are not kept in 1Table")
        # The default character properties in the style sheet carry the
        # language that spell-checking uses: it must be Russian as well.
        fc, lcb = struct.unpack_from("<II", fib, FIB_STSHF)
        stylesheet = ole.openstream("1Table").read()[fc:fc + lcb]
        self.assertTrue(lcb > 0 and len(stylesheet) == lcb, "no style sheet")
        languages = style_languages(stylesheet)
        self.assertIn(RUSSIAN, languages, "style sheet is not marked Russian")
        self.assertLessEqual(languages, {RUSSIAN, KAZAKH},
                             "style sheet marks languages other than Russian and Kazakh: %s"
                             % sorted(hex(lid) for lid in languages))

    def test_every_reference_card_identifies_its_act_and_cites_its_sources(self):
        for n in CARDS:
            with self.subTest(document="DOC%d" % n):
                path, ole = self.open(n, ".doc")
                with ole:
                    text = word_text(ole)
                heading = text.split("Основные сведения")[0]
                self.assertTrue("Основные сведения" in text, "no facts table")
                self.assertTrue(ACT_NUMBER.search(heading), "no number of the act")
                self.assertTrue(ACT_DATE.search(heading), "no date of the act")
                placeholder = PLACEHOLDERS.search(text)
                self.assertIsNone(placeholder, "placeholder %r" % (placeholder and
                                                                  text[placeholder.start() - 40:
                                                                       placeholder.end() + 40]))
                self.assertTrue("Источники" in text, "no sources")
                sources = text.split("Источники")[-1]
                self.assertTrue(REGISTER_ID.search(sources), "sources name no register entry")
                self.assertTrue(re.search(r"сверены[^\n]*" + ACT_DATE.pattern, sources),
                                "no date of checking")

    def test_templates_keep_their_guidance_in_comments(self):
        for n in TEMPLATES:
            with self.subTest(document="DOC%d" % n):
                path, ole = self.open(n, ".doc")
                with ole:
                    printed, comments = word_parts(ole)
                self.assertIn(GUIDANCE[n], flat(comments), "guidance is not in the comments")
                self.assertNotIn(GUIDANCE[n], flat(printed), "guidance is in the printed text")
                self.assertFalse(GUIDANCE_WORDS.search(printed),
                                 "guidance in the printed text: %r" % around(GUIDANCE_WORDS, printed))

    def test_templates_print_without_guidance_or_stranded_words(self):
        paths = [os.path.join(self.folder, "DOC%d.doc" % n) for n in TEMPLATES]
        printed = printed_pages(paths)
        for n, path in zip(TEMPLATES, paths):
            with olefile.OleFileIO(path) as ole:
                _, comments = word_parts(ole)
            notes = [flat(note)[:50] for note in comments.split("\n") if len(flat(note)) > 20]
            for number, page in enumerate(printed[path], 1):
                with self.subTest(document="DOC%d" % n, page=number):
                    text = flat(page)
                    self.assertFalse(GUIDANCE_WORDS.search(text),
                                     "guidance printed: %r" % around(GUIDANCE_WORDS, text))
                    for note in notes:
                        self.assertNotIn(note, text, "a comment printed")
                    first = next(line.strip() for line in page.splitlines() if line.strip())
                    if number > 1:
                        self.assertFalse(STRANDED.match(first), "page starts with %r" % first)



class BilingualTemplates(unittest.TestCase):
    """The templates in Kazakh and Russian, as LibreOffice reads them."""

    folder = DOCUMENTS

    @classmethod
    def setUpClass(cls):
        cls.paths = {n: os.path.join(cls.folder, "DOC%d.doc" % n) for n in TEMPLATES}
        cls.texts = office_texts(list(cls.paths.values()))

    def test_foreign_letters_are_found_in_kazakh_words(self):
        cases = [("Қазақстан Республикасының Еңбек кодексі", []),
                 ("№ 234-III Заңы, 414-V", []),
                 ("Kазақстан", ["Kазақстан"]),        # Latin K
                 ("бiлiм", ["бiлiм"]),                # Latin i for і
                 ("əлеуметтік", ["əлеуметтік"]),      # Latin schwa for ә
                 ("өнiм hәм", ["өнiм", "hәм"]),       # Latin i and h
                 ("ӧнім", ["ӧнім"]),                  # Cyrillic o with diaeresis for ө
                 ("шарт contract", ["contract"])]
        for text, bad in cases:
            with self.subTest(text=text):
                self.assertEqual(foreign_letters(text), bad)

    def test_each_clause_faces_its_translation_under_its_number(self):
        for n, path in self.paths.items():
            with self.subTest(document="DOC%d" % n):
                facing = 0
                for cells in self.texts[path].rows():
                    if len(cells) != 2:
                        continue
                    (left, right) = ("".join(t for _, t in cell).strip() for cell in cells)
                    numbers = clause_number(left), clause_number(right)
                    if not any(numbers):
                        continue
                    self.assertEqual({lang for lang, t in cells[0] if t.strip()}, {"kk"},
                                     "clause %r: the left column is not Kazakh" % left[:60])
                    self.assertEqual({lang for lang, t in cells[1] if t.strip()}, {"ru"},
                                     "clause %r: the right column is not Russian" % right[:60])
                    self.assertEqual(numbers[0], numbers[1],
                                     "%r faces %r" % (left[:40], right[:40]))
                    facing += 1
                self.assertTrue(facing, "no numbered clause faces its Kazakh translation")

    def test_kazakh_is_marked_kazakh_and_written_in_kazakh_letters(self):
        for n, path in self.paths.items():
            with self.subTest(document="DOC%d" % n):
                runs = list(self.texts[path].runs(self.texts[path].body))
                kazakh = " ".join(t for lang, t in runs if lang == "kk")
                self.assertTrue(kazakh.strip(), "no text is marked Kazakh")
                self.assertEqual(foreign_letters(kazakh), [])
                for lang, t in runs:
                    if t.strip():
                        self.assertIn(lang, ("ru", "kk"), "%r is marked %s" % (t[:60], lang))
                    if lang == "ru":
                        self.assertFalse(set(t.lower()) & KAZAKH_ONLY,
                                         "Kazakh text marked Russian: %r" % t[:60])


class ReferenceCards(unittest.TestCase):
    """The reference cards as a reader and an editor meet them."""

    folder = DOCUMENTS

    def card_texts(self):
        for n in CARDS:
            with olefile.OleFileIO(os.path.join(self.folder, "DOC%d.doc" % n)) as ole:
                text = word_text(ole).replace("\u00a0", " ")
            yield n, text, [line.strip() for line in text.split("\n")]

    def test_no_card_repeats_its_title(self):
        for n, _, lines in self.card_texts():
            with self.subTest(document="DOC%d" % n):
                kind, title, requisites = lines[1:4]
                self.assertNotIn(kind.lower(), title.lower(), "the title repeats the kind of act")
                date = ACT_DATE.search(requisites)
                self.assertTrue(date, "no date in the requisites %r" % requisites)
                self.assertNotIn(date.group(0), title, "the title repeats the date")

    def test_every_status_names_its_source_and_date(self):
        for n, _, lines in self.card_texts():
            with self.subTest(document="DOC%d" % n):
                self.assertTrue("Статус" in lines, "no status in the facts table")
                status = lines[lines.index("Статус") + 1]
                self.assertRegex(status, r"по данным .+ на (%s)" % DAY_DATE.pattern)

    def test_what_is_not_confirmed_is_said_once_at_the_end(self):
        for n, text, lines in self.card_texts():
            with self.subTest(document="DOC%d" % n):
                self.assertEqual(lines.count(CLOSING), 1, "one closing block")
                self.assertEqual(lines.count("Источники"), 1, "one list of sources")
                start = text.index("\n%s\n" % CLOSING)
                end = text.index("\nИсточники\n")
                self.assertLess(start, end, "the closing block comes before the sources")
                self.assertTrue(HEDGES.search(text[start:end]), "the closing block is empty")
                for part in (text[:start], text[end:]):
                    hedge = HEDGES.search(part)
                    self.assertIsNone(hedge, "%r outside the closing block" % (
                        hedge and part[max(0, hedge.start() - 60):hedge.end() + 40]))

    def test_every_card_source_is_built_from_its_text_file(self):
        sources = os.path.join(self.folder, "sources")
        sys.path.insert(0, sources)
        import law_cards
        for n in CARDS:
            with self.subTest(document="DOC%d" % n):
                with open(os.path.join(sources, "DOC%d.fodt" % n), encoding="utf-8") as f:
                    self.assertEqual(f.read(), law_cards.render(n),
                                     "DOC%d.fodt is not what cards/doc%d.md gives: run "
                                     "scripts/build-documents" % (n, n))


if __name__ == "__main__":
    if len(sys.argv) > 1:
        DocumentFiles.folder = ReferenceCards.folder = BilingualTemplates.folder = sys.argv.pop(1)
    unittest.main()
