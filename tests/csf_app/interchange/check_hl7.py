#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Test-only: reads an HL7 v2 finding with python-hl7 (an independent reader) and compares every
# field with the expected JSON the test wrote: header, patient, order, each OBX (type, code,
# text, coding system, value, unit, status) and the embedded PDF report.
# Usage: check_hl7.py MESSAGE.hl7 EXPECTED.json
import base64
import json
import sys

import hl7

failures = []


def same(where, got, want):
    if got != want:
        failures.append(f"{where}: got {got!r}, expected {want!r}")


def main(message_path, expected_path):
    with open(message_path, newline="", encoding="utf-8") as f:
        text = f.read()
    with open(expected_path, encoding="utf-8") as f:
        want = json.load(f)
    msg = hl7.parse(text)
    # python-hl7 writes a line break escape as CR; the finding means a line break.
    un = lambda value: msg.unescape(str(value)).replace("\r", "\n")

    msh = msg.segment("MSH")
    same("MSH-9", str(msh[9]), "ORU^R01^ORU_R01")
    same("MSH-12", str(msh[12]), "2.5")
    same("MSH-18", str(msh[18]), "UNICODE UTF-8")
    pid = msg.segment("PID")
    same("PID-3.1", un(pid[3][0][0]), want["patient_id"])
    same("PID-3.5", str(pid[3][0][4]), "PI")
    same("PID-7", str(pid[7]) if len(pid) > 7 else "", want["birth_date"])
    obr = msg.segment("OBR")
    same("OBR-4.1", str(obr[4][0][0]), "CSF_REPORT")
    same("OBR-7", str(obr[7]), want["sampling_date"])
    same("OBR-25", str(obr[25]), want["status"])

    obxs = msg.segments("OBX")
    same("number of OBX", len(obxs), len(want["values"]) + 1)
    for i, (obx, v) in enumerate(zip(obxs, want["values"]), start=1):
        where = f"OBX {i} ({v['code']})"
        same(where + " OBX-1", str(obx[1]), str(i))
        same(where + " OBX-2", str(obx[2]), v["type"])
        same(where + " OBX-3.1", un(obx[3][0][0]), v["code"])
        same(where + " OBX-3.2", un(obx[3][0][1]), v["text"])
        same(where + " OBX-3.3", str(obx[3][0][2]), v["system"])
        if "number" in v:
            same(where + " OBX-5", float(str(obx[5])), v["number"])
            same(where + " OBX-6.1", un(obx[6][0][0]), v["unit"])
            same(where + " OBX-6.3", str(obx[6][0][2]), "UCUM")
        else:
            same(where + " OBX-5", un(obx[5]), v["text_value"])
        same(where + " OBX-11", str(obx[11]), want["status"])

    pdf = obxs[-1]
    same("PDF OBX-2", str(pdf[2]), "ED")
    same("PDF OBX-3.1", str(pdf[3][0][0]), "CSF_REPORT")
    same("PDF OBX-5.2-4", [str(pdf[5][0][k]) for k in (1, 2, 3)], ["AP", "PDF", "Base64"])
    with open(want["pdf_file"], "rb") as f:
        same("PDF bytes", base64.b64decode(str(pdf[5][0][4])) == f.read(), True)

    for failure in failures:
        print(f"{message_path}: {failure}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
