#!/usr/bin/python3
"""tools/publish-winget run on the built package: the three manifest files
against winget's 1.10.0 manifest rules, the package's hash and version, the
options, and every refusal with exit code 2 and nothing written.

    publish_winget_test.py DIST      DIST holds the built QMv30.exe and QuillMapper.exe
"""

import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

import pefile
import yaml

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(os.path.dirname(HERE))
TOOL = os.path.join(TOP, "tools", "publish-winget")
sys.path.insert(0, os.path.join(TOP, "tools"))
import program_resources  # noqa: E402  (a reader of the package's resources besides the tool's own)

DIST = None  # set from the command line
URL = "https://downloads.example.com/quillmapper/QMv30.exe"


# winget's rules for the fields the tool writes, from its published manifest
# schemas at 1.10.0 (version, installer and defaultLocale). A field the rules
# do not name is an error too: it would be a typo or a field nobody checked.
def text(pattern=None, length=(1, None), enum=None):
    return {"kind": str, "pattern": pattern, "length": length, "enum": enum}


def array(item, most):
    return {"kind": list, "item": item, "most": most}


def record(required, **fields):
    return {"kind": dict, "fields": fields, "required": required}


NUMBER = r"(0|[1-9][0-9]{0,3}|[1-5][0-9]{4}|6[0-4][0-9]{3}|65[0-4][0-9]{2}|655[0-2][0-9]|6553[0-5])"
NAME_CHARS = r'[^\\/:*?"<>|\x01-\x1f]'
ID_PART = r'[^.\s\\/:*?"<>|\x01-\x1f]{1,32}'
LOCALE = text(r"([a-zA-Z]{2,3}|[iI]-[a-zA-Z]+|[xX]-[a-zA-Z]{1,8})(-[a-zA-Z]{1,8})*", (1, 20))
RETURN_CODE = {"kind": int, "range": (-2147483648, 4294967295)}
SWITCH = text(length=(1, 512))
COMMON = {
    "PackageIdentifier": text(rf"{ID_PART}(\.{ID_PART}){{1,7}}", (1, 128)),
    "PackageVersion": text(rf"{NAME_CHARS}+", (1, 128)),
    "ManifestVersion": text(rf"{NUMBER}(\.{NUMBER}){{2}}"),
}
COMMON_REQUIRED = ["PackageIdentifier", "PackageVersion", "ManifestType", "ManifestVersion"]
RULES = {
    "version": record(COMMON_REQUIRED + ["DefaultLocale"], **COMMON, DefaultLocale=LOCALE,
                      ManifestType=text(enum=["version"])),
    "installer": record(
        COMMON_REQUIRED + ["Installers"], **COMMON,
        InstallerType=text(enum=["msix", "msi", "appx", "exe", "zip", "inno", "nullsoft", "wix", "burn", "pwa",
                                 "portable"]),
        Scope=text(enum=["user", "machine"]),
        InstallModes=array(text(enum=["interactive", "silent", "silentWithProgress"]), 3),
        InstallerSwitches=record([], Silent=SWITCH, SilentWithProgress=SWITCH, Interactive=SWITCH,
                                 InstallLocation=SWITCH, Log=SWITCH, Upgrade=SWITCH, Custom=text(length=(1, 2048))),
        InstallerSuccessCodes=array(RETURN_CODE, 16),
        ExpectedReturnCodes=array(record(
            ["InstallerReturnCode", "ReturnResponse"], InstallerReturnCode=RETURN_CODE,
            ReturnResponse=text(enum=[
                "packageInUse", "packageInUseByApplication", "installInProgress", "fileInUse", "missingDependency",
                "diskFull", "insufficientMemory", "invalidParameter", "noNetwork", "contactSupport",
                "rebootRequiredToFinish", "rebootRequiredForInstall", "rebootInitiated", "cancelledByUser",
                "alreadyInstalled", "downgrade", "blockedByPolicy", "systemNotSupported", "custom"])), 128),
        UpgradeBehavior=text(enum=["install", "uninstallPrevious", "deny"]),
        FileExtensions=array(text(rf"{NAME_CHARS}+", (1, 64)), 512),
        ElevationRequirement=text(enum=["elevationRequired", "elevationProhibited", "elevatesSelf"]),
        AppsAndFeaturesEntries=array(record(
            [], DisplayName=text(length=(1, 256)), Publisher=text(length=(1, 256)),
            DisplayVersion=text(length=(1, 128)), ProductCode=text(length=(1, 255))), 128),
        Installers=array(record(
            ["Architecture", "InstallerUrl", "InstallerSha256"],
            Architecture=text(enum=["x86", "x64", "arm", "arm64", "neutral"]),
            InstallerUrl=text(r"[Hh][Tt][Tt][Pp][Ss]?://.+", (1, 2048)),
            InstallerSha256=text(r"[A-Fa-f0-9]{64}")), 1024),
        ManifestType=text(enum=["installer"])),
    "defaultLocale": record(
        COMMON_REQUIRED + ["PackageLocale", "Publisher", "PackageName", "License", "ShortDescription"], **COMMON,
        PackageLocale=LOCALE, Publisher=text(length=(2, 256)), PackageName=text(length=(2, 256)),
        License=text(length=(3, 512)), ShortDescription=text(length=(3, 256)),
        ManifestType=text(enum=["defaultLocale"])),
}


def problems(rule, value, where):
    """What in value breaks rule, as a list of texts naming where."""
    if rule["kind"] is int and (type(value) is not int or value == 0):
        return [f"{where}: {value!r} is not a non-zero integer"]
    if not isinstance(value, rule["kind"]):
        return [f"{where}: {value!r} is not a {rule['kind'].__name__}"]
    if rule["kind"] is int:
        low, high = rule["range"]
        return [] if low <= value <= high else [f"{where}: {value} out of range"]
    if rule["kind"] is str:
        return text_problems(rule, value, where)
    if rule["kind"] is list:
        found = [] if len(value) <= rule["most"] else [f"{where}: more than {rule['most']} items"]
        if len({repr(item) for item in value}) != len(value):
            found.append(f"{where}: items repeat")
        return found + [p for i, item in enumerate(value) for p in problems(rule["item"], item, f"{where}[{i}]")]
    found = [f"{where}: {key} missing" for key in rule["required"] if key not in value]
    found += [f"{where}: unknown field {key}" for key in value if key not in rule["fields"]]
    return found + [p for key, item in value.items() if key in rule["fields"]
                    for p in problems(rule["fields"][key], item, f"{where}.{key}")]


def text_problems(rule, value, where):
    low, high = rule["length"]
    found = []
    if len(value) < low or (high is not None and len(value) > high):
        found.append(f"{where}: length {len(value)} outside {low}..{high}")
    if rule["pattern"] and not re.fullmatch(rule["pattern"], value):
        found.append(f"{where}: {value!r} does not match {rule['pattern']}")
    if rule["enum"] and value not in rule["enum"]:
        found.append(f"{where}: {value!r} is not one of {rule['enum']}")
    return found


def snapshot(folder):
    """Every file and folder under folder, with the files' hashes."""
    found = {}
    for root, folders, names in os.walk(folder):
        for name in folders:
            found[os.path.relpath(os.path.join(root, name), folder)] = None
        for name in names:
            with open(os.path.join(root, name), "rb") as file:
                found[os.path.relpath(os.path.join(root, name), folder)] = hashlib.sha256(file.read()).hexdigest()
    return found


def sha256(path):
    with open(path, "rb") as file:
        return hashlib.sha256(file.read()).hexdigest().upper()


class PublishWingetTest(unittest.TestCase):
    def setUp(self):
        scratch = tempfile.TemporaryDirectory(prefix="publish-winget-test.")
        self.addCleanup(scratch.cleanup)
        self.top = scratch.name
        self.out = os.path.join(self.top, "manifests")
        self.package = os.path.join(DIST, "QMv30.exe")

    def publish(self, *options, package=None, out=None):
        command = [TOOL, "--out", out or self.out] + list(options) + [package or self.package]
        return subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

    def manifests(self, identifier="Corvane.QuillMapper"):
        """The three files parsed, by manifest type; no other file written."""
        names = {"version": f"{identifier}.yaml", "installer": f"{identifier}.installer.yaml",
                 "defaultLocale": f"{identifier}.locale.en-US.yaml"}
        self.assertEqual(sorted(names.values()), sorted(os.listdir(self.out)))
        found = {}
        for kind, name in names.items():
            with open(os.path.join(self.out, name), encoding="utf-8") as file:
                found[kind] = file.read()
        return found

    def package_variant(self, name, version=None, language=None):
        """A copy of the package whose "QM_VERSION" holds version (no longer
        than the built one's), or stands under another language."""
        pe = pefile.PE(self.package)
        kind = next(e for e in pe.DIRECTORY_ENTRY_RESOURCE.entries if str(e.name) == "QM_VERSION")
        entry = next(e for e in kind.directory.entries if e.id == 136).directory.entries[0]
        leaf = entry.data.struct
        if version is not None:
            self.assertLessEqual(len(version), leaf.Size)
            pe.set_bytes_at_rva(leaf.OffsetToData, version)
            leaf.Size = len(version)
        if language is not None:
            entry.struct.Name = language
        path = os.path.join(self.top, "packages", name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        pe.write(path)
        pe.close()
        return path


class Manifest(PublishWingetTest):
    def test_the_release_manifest_carries_the_package_and_keeps_winget_rules(self):
        result = self.publish("--installer-url", URL)
        self.assertEqual(0, result.returncode, result.stderr)
        texts = self.manifests()
        version = program_resources.find(self.package, "QM_VERSION", 136)[0].decode("ascii")
        parsed = {kind: yaml.safe_load(body) for kind, body in texts.items()}
        for kind, manifest in parsed.items():
            with self.subTest(kind):
                self.assertEqual([], problems(RULES[kind], manifest, kind))
                self.assertEqual(("Corvane.QuillMapper", version, "1.10.0"), (
                    manifest["PackageIdentifier"], manifest["PackageVersion"], manifest["ManifestVersion"]))
                self.assertEqual(kind, manifest["ManifestType"])
        self.assertEqual("en-US", parsed["version"]["DefaultLocale"])
        self.assertEqual({"PackageLocale": "en-US", "Publisher": "Corvane", "PackageName": "QuillMapper",
                          "License": "Proprietary", "ShortDescription": "QuillMapper 3.0"},
                         {key: parsed["defaultLocale"][key] for key in
                          ("PackageLocale", "Publisher", "PackageName", "License", "ShortDescription")})
        self.assertInstaller(parsed["installer"], version, sha256(self.package))

    def assertInstaller(self, installer, version, digest):
        self.assertEqual([{"Architecture": "x86", "InstallerUrl": URL, "InstallerSha256": digest}],
                         installer["Installers"])
        self.assertEqual({"InstallerType": "exe", "Scope": "machine", "UpgradeBehavior": "install",
                          "ElevationRequirement": "elevatesSelf", "InstallModes": ["silent", "silentWithProgress"],
                          "FileExtensions": ["fly", "qmh"], "InstallerSuccessCodes": [2],
                          "InstallerSwitches": {"Silent": "[SW]{SILENT}{QUIET}", "SilentWithProgress": "[SW]{SILENT}",
                                                "Log": "[LOG]<LOGPATH>"}},
                         {key: installer[key] for key in
                          ("InstallerType", "Scope", "UpgradeBehavior", "ElevationRequirement", "InstallModes",
                           "FileExtensions", "InstallerSuccessCodes", "InstallerSwitches")})
        responses = {row["InstallerReturnCode"]: row["ReturnResponse"] for row in installer["ExpectedReturnCodes"]}
        fixed = {1618: "installInProgress", 1633: "systemNotSupported", 1638: "downgrade", 112: "diskFull",
                 1603: "contactSupport"}
        self.assertEqual(fixed, {code: responses.get(code) for code in fixed})
        self.assertFalse({0, 2, 3010, 1641} & set(responses), "success and restart codes are no failures")
        self.assertEqual([{"DisplayName": "QuillMapper", "Publisher": "Corvane", "DisplayVersion": version,
                           "ProductCode": "QuillMapper"}], installer["AppsAndFeaturesEntries"])

    def test_every_version_is_written_in_quotes(self):
        # An unquoted 3.10 would reach winget as the number 3.1, and a version
        # such as 3.00.005.02 is left unquoted by a YAML writer unless asked.
        built = program_resources.find(self.package, "QM_VERSION", 136)[0].decode("ascii")
        for package, version in ((self.package, built), (self.package_variant("QMv30-3.10.exe", b"3.10"), "3.10")):
            shutil.rmtree(self.out, ignore_errors=True)
            self.assertEqual(0, self.publish("--installer-url", URL, package=package).returncode)
            for kind, body in self.manifests().items():
                versions = [(key.value, value) for key, value in self.mappings(yaml.compose(body))
                            if key.value.endswith("Version")]
                with self.subTest(kind, version=version):
                    self.assertEqual(3 if kind == "installer" else 2, len(versions))
                    for key, value in versions:
                        self.assertEqual(version if key != "ManifestVersion" else "1.10.0", value.value, key)
                        self.assertIn(value.style, ('"', "'"), key)

    def mappings(self, node):
        """Every key and value node of every mapping under node."""
        if isinstance(node, yaml.MappingNode):
            for key, value in node.value:
                yield key, value
                yield from self.mappings(value)
        elif isinstance(node, yaml.SequenceNode):
            for item in node.value:
                yield from self.mappings(item)

    def test_another_release_identifier_and_license(self):
        variant = self.package_variant("QMv30-3.1.exe", version=b"3.1")
        result = self.publish("--installer-url", URL, "--id", "Corvane.Mapping.QuillMapper",
                              "--license", "Corvane end-user licence", package=variant)
        self.assertEqual(0, result.returncode, result.stderr)
        parsed = {kind: yaml.safe_load(body) for kind, body in self.manifests("Corvane.Mapping.QuillMapper").items()}
        for manifest in parsed.values():
            self.assertEqual(("Corvane.Mapping.QuillMapper", "3.1"),
                             (manifest["PackageIdentifier"], manifest["PackageVersion"]))
        self.assertEqual("Corvane end-user licence", parsed["defaultLocale"]["License"])
        self.assertEqual(sha256(variant), parsed["installer"]["Installers"][0]["InstallerSha256"])
        self.assertNotEqual(sha256(self.package), sha256(variant))
        self.assertEqual("3.1", parsed["installer"]["AppsAndFeaturesEntries"][0]["DisplayVersion"])

    def test_the_rules_catch_what_winget_refuses(self):
        self.assertEqual(0, self.publish("--installer-url", URL).returncode)
        installer = yaml.safe_load(self.manifests()["installer"])
        faults = [
            ("Installers", lambda m: m["Installers"][0].update(InstallerSha256="ABC"), "does not match"),
            ("Installers", lambda m: m["Installers"][0].pop("Architecture"), "Architecture missing"),
            ("InstallerType", lambda m: m.update(InstallerType="setup"), "is not one of"),
            ("PackageVersion", lambda m: m.update(PackageVersion=3.1), "is not a str"),
            ("ExpectedReturnCodes", lambda m: m["ExpectedReturnCodes"].append(
                {"InstallerReturnCode": 0, "ReturnResponse": "custom"}), "non-zero integer"),
            ("InstallModes", lambda m: m["InstallModes"].append("silent"), "items repeat"),
            ("InstallerSwitch", lambda m: m.update(InstallerSwitch={}), "unknown field"),
        ]
        for name, change, message in faults:
            with self.subTest(name):
                broken = yaml.safe_load(yaml.safe_dump(installer))
                change(broken)
                found = problems(RULES["installer"], broken, "installer")
                self.assertEqual(1, len(found), found)
                self.assertIn(message, found[0])


class Refusals(PublishWingetTest):
    def test_what_winget_or_the_product_cannot_take_is_refused_and_nothing_is_written(self):
        os.makedirs(os.path.join(self.top, "earlier"))
        with open(os.path.join(self.top, "earlier", "Corvane.QuillMapper.yaml"), "w") as file:
            file.write("PackageVersion: \"3.0\"\n")
        with open(os.path.join(self.top, "notes.txt"), "w") as file:
            file.write("not a program\n")
        variants = {name: self.package_variant(name + ".exe", **change) for name, change in (
            ("garbled", {"version": b"3.0x"}), ("empty", {"version": b""}), ("five-fields", {"version": b"1.2.3.4.5"}),
            ("german", {"language": 1031}))}
        long_url = "https://example.com/" + "q" * (2048 - len("https://example.com/")) + "x"
        # (name, options, package: None for the built one, what the message names)
        cases = [
            ("http", ["--installer-url", "http://example.com/QMv30.exe"], None, "https://"),
            ("ftp", ["--installer-url", "ftp://example.com/QMv30.exe"], None, "https://"),
            ("scheme only", ["--installer-url", "https://"], None, "no host"),
            ("no host", ["--installer-url", "https:///QMv30.exe"], None, "no host"),
            ("user name", ["--installer-url", "https://vendor@example.com/QMv30.exe"], None, "user name"),
            ("bad port", ["--installer-url", "https://example.com:99999/QMv30.exe"], None, "port"),
            ("blank", ["--installer-url", "https://example.com/QM v30.exe"], None, "printable ASCII"),
            ("non-ASCII", ["--installer-url", "https://b\u00fccher.example/QMv30.exe"], None, "printable ASCII"),
            ("no file", ["--installer-url", "https://example.com/"], None, "names no file"),
            ("too long", ["--installer-url", long_url], None, "at most 2048"),
            ("one-part id", ["--installer-url", URL, "--id", "QuillMapper"], None, "package identifier"),
            ("id with a blank", ["--installer-url", URL, "--id", "Corvane.Quill Mapper"], None, "package identifier"),
            ("short license", ["--installer-url", URL, "--license", "MI"], None, "3 to 512"),
            ("out is a file", ["--installer-url", URL, "--out", os.path.join(self.top, "notes.txt")], None,
             "not a folder"),
            ("missing package", ["--installer-url", URL], os.path.join(self.top, "absent.exe"), "cannot read"),
            ("not a program", ["--installer-url", URL], os.path.join(self.top, "notes.txt"), "not a Windows program"),
            ("no version resource", ["--installer-url", URL], os.path.join(DIST, "QuillMapper.exe"),
             "no readable \"QM_VERSION\""),
            ("version in another language", ["--installer-url", URL], variants["german"], "no readable"),
            ("garbled version", ["--installer-url", URL], variants["garbled"], "not a version"),
            ("empty version", ["--installer-url", URL], variants["empty"], "not a version"),
            ("five fields", ["--installer-url", URL], variants["five-fields"], "not a version"),
        ]
        before = snapshot(self.top)
        for name, options, package, message in cases:
            for out in (self.out, os.path.join(self.top, "earlier")):
                with self.subTest(name, out=os.path.basename(out)):
                    result = self.publish(*options, out=out, package=package)
                    self.assertEqual(2, result.returncode, result.stderr)
                    self.assertIn(message, result.stderr)
                    self.assertEqual(before, snapshot(self.top), "nothing written")

if __name__ == "__main__":
    if len(sys.argv) < 2 or not os.path.isfile(os.path.join(sys.argv[1], "QMv30.exe")):
        sys.exit(f"usage: {sys.argv[0]} DIST (the folder of the built QMv30.exe)")
    DIST = sys.argv.pop(1)
    unittest.main()
