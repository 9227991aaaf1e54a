#!/usr/bin/env python3
"""The build's conversion of the vendor's public key into the setup program's
"UPDATEKEY" resource: a CryptoAPI PUBLICKEYBLOB whose modulus is the key's,
from either PEM form; anything else stops the build."""

import os
import re
import struct
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(os.path.dirname(HERE))
SCRIPT = os.path.join(TOP, "cmake", "UpdateKeyBlob.cmake")
KEYS = os.path.join(TOP, "tests", "keys")
CMAKE = os.environ.get("CMAKE_COMMAND", "cmake")


class UpdateKeyBlob(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory(prefix="update-key.")
        self.addCleanup(self.scratch.cleanup)

    def convert(self, pem):
        # In a folder not made yet, as in a fresh build folder.
        output = os.path.join(self.scratch.name, "fresh", "updatekey.rc")
        command = [CMAKE, "-DOUTPUT=" + output] + (["-DPEM=" + pem] if pem else []) + ["-P", SCRIPT]
        result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        text = open(output).read() if result.returncode == 0 else ""
        return result, text

    def blob(self, pem):
        result, text = self.convert(pem)
        self.assertEqual(0, result.returncode, result.stdout)
        words = re.search(r"1 UPDATEKEY\s+BEGIN(.*)END", text, re.S).group(1)
        return b"".join(struct.pack("<H", int(word, 16)) for word in words.replace(",", " ").split())

    def test_both_pem_forms_give_the_key_as_a_public_key_blob(self):
        modulus = subprocess.run(["openssl", "rsa", "-pubin", "-noout", "-modulus", "-in",
                                  os.path.join(KEYS, "test-only-update-key.pub.pem")],
                                 stdout=subprocess.PIPE, text=True, check=True).stdout.strip().split("=")[1]
        expected = struct.pack("<BBHI4sII", 6, 2, 0, 0x2400, b"RSA1", 2048, 65537) + bytes.fromhex(modulus)[::-1]
        for form in ("test-only-update-key.pub.pem", "test-only-update-key.rsapub.pem"):
            with self.subTest(form):
                self.assertEqual(expected, self.blob(os.path.join(KEYS, form)))

    def test_without_a_key_the_resource_script_carries_none(self):
        result, text = self.convert(None)
        self.assertEqual(0, result.returncode, result.stdout)
        self.assertNotIn("UPDATEKEY", text)

    def test_anything_but_an_rsa_public_key_of_2048_bits_or_more_stops_the_build(self):
        small = os.path.join(self.scratch.name, "small.pem")
        subprocess.run(f"openssl genrsa 1024 2>/dev/null | openssl rsa -pubout -out {small} 2>/dev/null",
                       shell=True, check=True)
        ec = os.path.join(self.scratch.name, "ec.pem")
        subprocess.run(f"openssl ecparam -name prime256v1 -genkey -noout 2>/dev/null | openssl ec -pubout "
                       f"-out {ec} 2>/dev/null", shell=True, check=True)
        cases = [
            ("private key", os.path.join(KEYS, "test-only-update-key.pem"), "a private key must never go"),
            ("1024 bits", small, "at least 2048 bits"),
            ("not RSA", ec, "not an RSA key"),
        ]
        for name, pem, message in cases:
            with self.subTest(name):
                result, _ = self.convert(pem)
                self.assertNotEqual(0, result.returncode)
                self.assertIn(message, re.sub(r"\s+", " ", result.stdout))


if __name__ == "__main__":
    unittest.main()
