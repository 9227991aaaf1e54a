#!/usr/bin/env python3
"""The publishing tool run as a vendor runs it: what it writes, and every input
the update could not take refused with exit code 2 and nothing written."""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(os.path.dirname(HERE))
TOOL = os.path.join(TOP, "tools", "publish-update")
KEYS = os.path.join(TOP, "tests", "keys")
TEST_KEY = os.path.join(KEYS, "test-only-update-key.pem")
TEST_PUBLIC_KEY = os.path.join(KEYS, "test-only-update-key.pub.pem")


def complement(data):
    return bytes(b ^ 0xFF for b in data)


def snapshot(folder):
    """Every file under folder with its bytes."""
    files = {}
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            with open(path, "rb") as file:
                files[os.path.relpath(path, folder)] = file.read()
    return files


class PublishTest(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory(prefix="publish-test.")
        self.addCleanup(self.scratch.cleanup)
        self.top = self.scratch.name
        self.out = os.path.join(self.top, "www")
        self.files = [self.write("product/Setup.exe", b"MZ setup"), self.write("product/QuillMapper.exe", b"MZ app"),
                      self.write("product/qmap_default.htm", b"<html></html>")]

    def write(self, relative, data):
        path = os.path.join(self.top, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as file:
            file.write(data)
        return path

    def publish(self, *options, files=None, out=None):
        command = [sys.executable, TOOL, "--out", out or self.out] + list(options) + (files or self.files)
        return subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

    def records(self, out=None):
        with open(os.path.join(out or self.out, "Updates.txt"), "rb") as file:
            tokens = file.read().split()
        return [(tokens[i].decode(), tokens[i + 1].decode(), complement(tokens[i + 2]).decode("latin-1"))
                for i in range(0, len(tokens), 3)]

    def assertPublished(self, result):
        self.assertEqual(0, result.returncode, result.stderr)


class Refusals(PublishTest):
    def test_input_the_update_cannot_take_is_refused_and_nothing_is_written(self):
        longest = "http://h/" + "p" * (2079 - len("http://h/") - len("/basic.cab"))
        self.write("odd/CON.txt", b"x")
        self.write("odd/name.", b"x")
        self.write("odd/caf\u00e9.htm", b"x")
        self.write("odd/a*b", b"x")
        self.write("odd/setup.exe", b"x")
        self.write("odd/a=b.txt", b"x")
        self.write("www-list/Updates.txt", b"DX3 1 \xff\xfe DX5\n")
        ec_key = os.path.join(self.top, "ec.pem")
        subprocess.run(["openssl", "ecparam", "-name", "prime256v1", "-genkey", "-noout", "-out", ec_key],
                       check=True, stdout=subprocess.DEVNULL)
        odd = os.path.join(self.top, "odd")
        cases = [
            ("https", ["--base-url", "https://h/qm"], "plain http://"),
            ("ftp", ["--base-url", "ftp://h/qm"], "plain http://"),
            ("scheme only", ["--base-url", "http://"], "plain http://"),
            ("no host", ["--base-url", "http:///qm"], "no host"),
            ("non-ASCII", ["--base-url", "http://h\u00e9te/qm"], "printable ASCII"),
            ("blank", ["--base-url", "http://h/q m"], "printable ASCII"),
            ("line break", ["--base-url", "http://h/q\nm"], "printable ASCII"),
            ("query", ["--base-url", "http://h/get?f="], "query"),
            ("address one over the limit", ["--base-url", longest + "p"], "at most 2079"),
            ("unknown key", ["--base-url", "http://h", "--keys", "DX3,DX4"], "unknown key 'DX4'"),
            ("key in another case", ["--base-url", "http://h", "--keys", "dx5"], "unknown key 'dx5'"),
            ("unknown language", ["--base-url", "http://h", "--keys", "DX5_Italian"], "unknown key"),
            ("no key", ["--base-url", "http://h", "--keys", ","], "names no key"),
            ("cabinet in a folder", ["--base-url", "http://h", "--cabinet", "../up.cab"], "plain file name"),
            ("cabinet with a blank", ["--base-url", "http://h", "--cabinet", "up date.cab"], "plain file name"),
            ("cabinet named like the list", ["--base-url", "http://h", "--cabinet", "updates.txt"], "the update list"),
            ("device name", ["--base-url", "http://h", os.path.join(odd, "CON.txt")], "Windows device"),
            ("trailing dot", ["--base-url", "http://h", os.path.join(odd, "name.")], "trailing dots"),
            ("non-ASCII file name", ["--base-url", "http://h", os.path.join(odd, "caf\u00e9.htm")],
             "printable ASCII"),
            ("wildcard in a file name", ["--base-url", "http://h", os.path.join(odd, "a*b")], "cannot hold"),
            ("two names differing in case", ["--base-url", "http://h", os.path.join(odd, "setup.exe")],
             "names must differ"),
            ("missing file", ["--base-url", "http://h", os.path.join(odd, "absent.exe")], "no such file"),
            ("equals sign in a file name", ["--base-url", "http://h", os.path.join(odd, "a=b.txt")], "'='"),
            ("unknown compression", ["--base-url", "http://h", "--compression", "lzx:22"], "--compression"),
            ("compression in capitals", ["--base-url", "http://h", "--compression", "MSZIP"], "--compression"),
            ("missing cabinet writer", ["--base-url", "http://h", "--makecab", os.path.join(self.top, "absent")],
             "no cabinet writer"),
            ("unreadable list to merge", ["--base-url", "http://h", "--merge", "--out",
                                          os.path.join(self.top, "www-list")], "three tokens"),
            ("missing key", ["--base-url", "http://h", "--key", os.path.join(self.top, "absent.pem")],
             "cannot read --key"),
            ("key that is not RSA", ["--base-url", "http://h", "--key", ec_key], "not an RSA private key"),
        ]
        before = snapshot(self.top)
        for name, options, message in cases:
            with self.subTest(name):
                result = self.publish(*options)
                self.assertEqual(2, result.returncode, result.stderr)
                self.assertIn(message, result.stderr)
                self.assertEqual(before, snapshot(self.top), "nothing written")
                self.assertFalse(os.path.exists(self.out))

    def test_address_at_the_limit_is_taken(self):
        base = "http://h/" + "p" * (2079 - len("http://h/") - len("/basic.cab"))
        self.assertPublished(self.publish("--base-url", base))
        self.assertEqual(2079, len(self.records()[0][2]))


class Output(PublishTest):
    def test_list_names_the_cabinet_complemented_once_per_key(self):
        self.assertPublished(self.publish("--base-url", "HTTP://127.0.0.1:8080/qm/", "--cabinet", "qm-3.01.cab",
                                          "--keys", "DX3_German,DX5_German,DX3_German"))
        address = "HTTP://127.0.0.1:8080/qm/qm-3.01.cab"
        self.assertEqual([("DX3_German", "-", address), ("DX5_German", "-", address)], self.records())
        self.assertEqual(["Updates.txt", "qm-3.01.cab"], sorted(os.listdir(self.out)))
        listing = subprocess.run(["gcab", "--list-details", os.path.join(self.out, "qm-3.01.cab")],
                                 stdout=subprocess.PIPE, text=True, check=True).stdout
        for name in ("Setup.exe", "QuillMapper.exe", "qmap_default.htm"):
            self.assertRegex(listing, name + r"\s+\d+\s+2004-06-01 12:00:00")

    def test_cabinet_is_lzx_with_a_2_mb_window_unless_asked_otherwise_and_extracts_exactly(self):
        cases = [((), 0x1503), (("--compression", "lzx"), 0x1503), (("--compression", "lzx:15"), 0x0F03),
                 (("--compression", "mszip"), 0x0001), (("--compression", "none"), 0x0000)]
        for options, compression in cases:
            with self.subTest(options):
                self.assertPublished(self.publish("--base-url", "http://h", *options))
                cabinet = os.path.join(self.out, "basic.cab")
                with open(cabinet, "rb") as file:
                    header = file.read(44)
                # The first folder's entry follows the 36-byte header (no reserve).
                self.assertEqual(compression, struct.unpack_from("<H", header, 42)[0])
                unpacked = os.path.join(self.top, "unpacked")
                shutil.rmtree(unpacked, ignore_errors=True)
                subprocess.run(["cabextract", "-q", "-d", unpacked, cabinet], check=True)
                self.assertEqual(snapshot(os.path.dirname(self.files[0])), snapshot(unpacked))

    def test_runs_give_byte_identical_output(self):
        other = os.path.join(self.top, "again")
        self.assertPublished(self.publish("--base-url", "http://h", "--key", TEST_KEY))
        os.utime(self.files[0], (0, 0))
        self.assertPublished(self.publish("--base-url", "http://h", "--key", TEST_KEY, out=other))
        self.assertEqual(snapshot(self.out), snapshot(other))

    def test_merge_replaces_the_records_asked_for_and_keeps_the_others(self):
        self.assertPublished(self.publish("--base-url", "http://h/en", "--keys", "DX3,DX5"))
        self.assertPublished(self.publish("--base-url", "http://h/fr", "--keys", "DX5_French", "--merge"))
        self.assertPublished(self.publish("--base-url", "http://h/en2", "--keys", "DX5", "--merge"))
        self.assertEqual([("DX3", "-", "http://h/en/basic.cab"), ("DX5", "-", "http://h/en2/basic.cab"),
                          ("DX5_French", "-", "http://h/fr/basic.cab")], self.records())
        # Without --merge the list holds only what was asked for.
        self.assertPublished(self.publish("--base-url", "http://h/de", "--keys", "DX3_German"))
        self.assertEqual([("DX3_German", "-", "http://h/de/basic.cab")], self.records())

    def test_merge_drops_repeated_records_of_a_replaced_key(self):
        os.makedirs(self.out)
        with open(os.path.join(self.out, "Updates.txt"), "wb") as file:
            file.write(b"DX5 a " + complement(b"http://old/1") + b"\r\nOther b c\r\nDX5 c " +
                       complement(b"http://old/2") + b"\r\n")
        self.assertPublished(self.publish("--base-url", "http://new", "--keys", "DX5", "--merge"))
        self.assertEqual(["DX5", "Other"], [record[0] for record in self.records()])
        self.assertEqual("http://new/basic.cab", self.records()[0][2])

    def test_signature_verifies_with_the_public_key_and_goes_with_an_unsigned_cabinet(self):
        self.assertPublished(self.publish("--base-url", "http://h", "--key", TEST_KEY))
        cabinet = os.path.join(self.out, "basic.cab")
        signature = cabinet + ".sig"
        verify = ["openssl", "dgst", "-sha256", "-verify", TEST_PUBLIC_KEY, "-signature", signature, cabinet]
        self.assertEqual(0, subprocess.run(verify, stdout=subprocess.DEVNULL).returncode)
        self.assertEqual(256, os.path.getsize(signature))
        self.assertPublished(self.publish("--base-url", "http://h"))
        self.assertFalse(os.path.exists(signature), "a signature of an earlier cabinet is not left beside it")

    def test_warns_about_a_cabinet_earlier_builds_cannot_download(self):
        big = [self.write("big/Setup.exe", os.urandom(1100000))]
        result = self.publish("--base-url", "http://h", files=big)
        self.assertPublished(result)
        self.assertIn("1000000 bytes", result.stderr)
        result = self.publish("--base-url", "http://h")
        self.assertNotIn("1000000", result.stderr)


if __name__ == "__main__":
    unittest.main()
