# SPDX-License-Identifier: GPL-3.0-or-later
# Reads a workbook with an independent reader and compares every cell with our reading.
# Usage: independent_readers.py OURS.json WORKBOOK KIND   (KIND: xlsx, xls, csv, ods)
# OURS.json: [[sheet name, [[row index, [[col, kind, text, number], ...]], ...]], ...] with the kinds
# e (empty, left out), t text, n number, b Boolean, x error. Prints one line per difference; exit 1 if any.
import csv
import datetime
import io
import json
import math
import os
import subprocess
import sys
import tempfile


def number_equal(a, b):
    return a == b or (math.isfinite(a) and math.isfinite(b) and abs(a - b) <= 1e-12 * max(1.0, abs(a), abs(b)))


def compare_cell(where, ours, theirs, differences):
    """ours: (kind, text, number) or None; theirs: ('t', text) / ('n', value) / ('b', bool) / ('x', text) / None."""
    if ours is None and theirs is None:
        return
    if ours is None or theirs is None:
        differences.append(f"{where}: ours {ours!r}, theirs {theirs!r}")
        return
    kind, text, number = ours
    tkind, value = theirs
    if tkind == 'n' and kind == 'n' and number_equal(number, value):
        return
    if tkind == 'b' and kind == 'b' and text == ('TRUE' if value else 'FALSE'):
        return
    if tkind in ('t', 'x') and kind == tkind and text == value:
        return
    # A CSV field and LibreOffice's CSV text: the text itself, whatever kind it read as.
    if tkind == 'raw' and text == value:
        return
    differences.append(f"{where}: ours {ours!r}, theirs {theirs!r}")


def openpyxl_sheets(path):
    import openpyxl
    from openpyxl.utils.datetime import to_excel
    book = openpyxl.load_workbook(path, data_only=True, read_only=False)
    sheets = []
    for ws in book.worksheets:
        cells = {}
        for row in ws.iter_rows():
            for c in row:
                v = c.value
                if v is None or v == '':
                    continue
                if isinstance(v, bool):
                    cells[(c.row - 1, c.column - 1)] = ('b', v)
                elif isinstance(v, (int, float)):
                    cells[(c.row - 1, c.column - 1)] = ('n', float(v))
                elif isinstance(v, (datetime.datetime, datetime.date, datetime.time)):
                    cells[(c.row - 1, c.column - 1)] = ('n', float(to_excel(v)))
                elif c.data_type == 'e':
                    cells[(c.row - 1, c.column - 1)] = ('x', str(v))
                else:
                    cells[(c.row - 1, c.column - 1)] = ('t', str(v))
        sheets.append((ws.title, cells))
    return sheets


def xlrd_sheets(path):
    import xlrd
    book = xlrd.open_workbook(path)
    sheets = []
    for sh in book.sheets():
        cells = {}
        for r in range(sh.nrows):
            for c in range(sh.ncols):
                cell = sh.cell(r, c)
                if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                    continue
                if cell.ctype == xlrd.XL_CELL_TEXT:
                    if cell.value != '':
                        cells[(r, c)] = ('t', cell.value)
                elif cell.ctype in (xlrd.XL_CELL_NUMBER, xlrd.XL_CELL_DATE):
                    cells[(r, c)] = ('n', float(cell.value))
                elif cell.ctype == xlrd.XL_CELL_BOOLEAN:
                    cells[(r, c)] = ('b', bool(cell.value))
                elif cell.ctype == xlrd.XL_CELL_ERROR:
                    cells[(r, c)] = ('x', xlrd.error_text_from_code[cell.value])
        sheets.append((sh.name, cells))
    return sheets


def csv_text(data):
    """The encoding as our reader decides it, for the whole file."""
    if data.startswith(b'\xff\xfe') or data.startswith(b'\xfe\xff'):
        return data.decode('utf-16', errors='replace')
    if data.startswith(b'\xef\xbb\xbf'):
        return data[3:].decode('utf-8', errors='replace')
    try:
        return data.decode('utf-8')
    except UnicodeDecodeError:
        return data.decode('cp1252', errors='replace')


def delimiter_of(text):
    commas = semicolons = 0
    quoted = False
    for ch in text[:65536]:
        if ch == '"':
            quoted = not quoted
        elif not quoted and ch == ',':
            commas += 1
        elif not quoted and ch == ';':
            semicolons += 1
        elif not quoted and ch in '\r\n' and commas + semicolons > 0:
            break
    return ';' if semicolons > commas else ','


def csv_sheets(path):
    with open(path, 'rb') as f:
        text = csv_text(f.read())
    cells = {}
    for r, fields in enumerate(csv.reader(io.StringIO(text, newline=''), delimiter=delimiter_of(text))):
        for c, field in enumerate(fields):
            if field != '':
                cells[(r, c)] = ('raw', field)
    return [(os.path.splitext(os.path.basename(path))[0], cells)]


def ods_sheets(path, names):
    """LibreOffice's CSV export of every sheet, values not as shown (full precision)."""
    out = tempfile.mkdtemp()
    profile = tempfile.mkdtemp()
    # LibreOffice writes numbers and Booleans in the language of the environment: English here.
    environment = dict(os.environ, LC_ALL='C.UTF-8', LANG='C.UTF-8', LANGUAGE='en')
    subprocess.run(['soffice', f'-env:UserInstallation=file://{profile}', '--headless', '--convert-to',
                    'csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,false,true,false,false,false,-1',
                    '--outdir', out, path], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   env=environment)
    stem = os.path.splitext(os.path.basename(path))[0]
    sheets = []
    for name in names:
        csv_path = os.path.join(out, f'{stem}-{name}.csv')
        cells = {}
        if os.path.exists(csv_path):
            with open(csv_path, encoding='utf-8', newline='') as f:
                for r, fields in enumerate(csv.reader(f)):
                    for c, field in enumerate(fields):
                        if field != '':
                            cells[(r, c)] = ('ods', field)
        sheets.append((name, cells))
    return sheets


def main():
    ours_path, path, kind = sys.argv[1:4]
    with open(ours_path, encoding='utf-8') as f:
        ours = json.load(f)
    names = [name for name, _ in ours]
    theirs = {'xlsx': openpyxl_sheets, 'xls': xlrd_sheets, 'csv': csv_sheets}.get(kind)
    theirs = theirs(path) if theirs else ods_sheets(path, names)
    differences = []
    if [n for n, _ in theirs] != names:
        differences.append(f"sheets: ours {names}, theirs {[n for n, _ in theirs]}")
    for (name, rows), (_, cells) in zip(ours, theirs):
        mine = {}
        for r, row_cells in rows:
            for c, k, text, number in row_cells:
                mine[(r, c)] = (k, text, number)
        for key in sorted(set(mine) | set(cells)):
            where = f"{os.path.basename(path)} {name}!R{key[0] + 1}C{key[1] + 1}"
            theirs_cell = cells.get(key)
            if theirs_cell and theirs_cell[0] == 'ods':
                # LibreOffice writes numbers in full precision and Booleans as TRUE/FALSE.
                o = mine.get(key)
                field = theirs_cell[1]
                if o and o[0] == 'n':
                    try:
                        theirs_cell = ('n', float(field))
                    except ValueError:
                        theirs_cell = ('t', field)
                elif o and o[0] == 'b':
                    theirs_cell = ('b', field.upper() == 'TRUE')
                elif o and o[0] == 'x':
                    theirs_cell = ('x', field)
                else:
                    theirs_cell = ('t', field)
            compare_cell(where, mine.get(key), theirs_cell, differences)
    for line in differences[:50]:
        print(line)
    if len(differences) > 50:
        print(f"... and {len(differences) - 50} more")
    print(f"compared {sum(len(c) for _, c in theirs)} cells of {len(theirs)} sheets, {len(differences)} differences")
    sys.exit(1 if differences else 0)


main()
