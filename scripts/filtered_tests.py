"""The CTest tests (ctest --show-only=json-v1 on standard input) whose GoogleTest executable has a
case the filter given names: one name a line. Tests of any other kind are left out."""
import json
import os
import subprocess
import sys

filtro = sys.argv[1]
for test in json.load(sys.stdin)["tests"]:
    comando = test.get("command") or []
    if not comando or not os.path.basename(comando[0]).startswith("test_"):
        continue
    ambiente = dict(os.environ)
    for proprieta in test.get("properties", []):
        if proprieta["name"] == "ENVIRONMENT":
            ambiente.update(v.split("=", 1) for v in proprieta["value"])
    ambiente["GTEST_FILTER"] = filtro
    elenco = subprocess.run(comando + ["--gtest_list_tests"], env=ambiente, capture_output=True, text=True,
                            check=False)
    if elenco.returncode != 0:
        print(f"{comando[0]} --gtest_list_tests failed:\n{elenco.stderr}", file=sys.stderr)
        print(test["name"])
    elif any(riga.startswith("  ") for riga in elenco.stdout.splitlines()):
        print(test["name"])
