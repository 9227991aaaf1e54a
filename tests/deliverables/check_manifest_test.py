#!/usr/bin/env python3
"""The manifest check passes the shipped manifests and names each fault of a
broken one: the faults that stop a program from starting on Windows XP, that
leave it without administrator rights, or that change how it is shown."""
import importlib.machinery
import importlib.util
import os
import sys
import unittest

TOP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(TOP, "tools"))
_loader = importlib.machinery.SourceFileLoader("check_manifest", os.path.join(TOP, "tools", "check-manifest"))
_spec = importlib.util.spec_from_loader("check_manifest", _loader)
check_manifest = importlib.util.module_from_spec(_spec)
_loader.exec_module(check_manifest)

SHIPPED = [os.path.join(TOP, "launcher", "res", "QMv30.manifest"),
           os.path.join(TOP, "setup", "core", "res", "Setup.manifest")]
TRUST = '<trustInfo xmlns="urn:schemas-microsoft-com:asm.v2">'


def shipped():
    with open(SHIPPED[1], encoding="utf-8") as f:
        return f.read()


class ManifestCheck(unittest.TestCase):
    def test_shipped_manifests_pass(self):
        for path in SHIPPED:
            with open(path, encoding="utf-8") as f:
                self.assertEqual([], check_manifest.check(f.read()), path)

    def test_each_fault_is_named(self):
        text = shipped()
        cases = [
            ("trustInfo without namespace", text.replace(TRUST, "<trustInfo>"), "no namespace"),
            ("namespace declared twice",
             text.replace(TRUST, '<trustInfo xmlns="urn:schemas-microsoft-com:asm.v2" '
                                 'xmlns:asmv2="urn:schemas-microsoft-com:asm.v2">'), "once"),
            ("namespace again inside", text.replace("<security>", '<security xmlns="urn:schemas-microsoft-com:asm.v2">'),
             "again"),
            ("prefixed trustInfo only",
             text.replace(TRUST, '<v2:trustInfo xmlns:v2="urn:schemas-microsoft-com:asm.v2">')
                 .replace("</trustInfo>", "</v2:trustInfo>")
                 .replace("<security>", "<v2:security>").replace("</security>", "</v2:security>")
                 .replace("<requestedPrivileges>", "<v2:requestedPrivileges>")
                 .replace("</requestedPrivileges>", "</v2:requestedPrivileges>")
                 .replace("<requestedExecutionLevel", "<v2:requestedExecutionLevel"), "prefix"),
            ("asm.v3 namespace", text.replace(TRUST, TRUST.replace("asm.v2", "asm.v3")), "expected"),
            ("runs as invoker", text.replace("requireAdministrator", "asInvoker"), "execution level asInvoker"),
            ("UI access", text.replace('uiAccess="false"', 'uiAccess="true"'), "uiAccess true"),
            ("Windows 8.1 missing", text.replace("{1f676c76-80e1-4239-95bb-83d0f6d0da78}", "{00000000-0000-0000-0000-000000000000}"),
             "lack Windows 8.1"),
            ("DPI aware", text.replace("</assembly>",
                                       '<application xmlns="urn:schemas-microsoft-com:asm.v3"><windowsSettings>'
                                       '<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true'
                                       '</dpiAware></windowsSettings></application></assembly>'), "DPI"),
            ("not XML", text.replace("</assembly>", ""), "well-formed"),
        ]
        for name, broken, expected in cases:
            with self.subTest(name):
                problems = check_manifest.check(broken)
                self.assertTrue(any(expected in p for p in problems), problems)


if __name__ == "__main__":
    unittest.main()
