"""The CTest tests (ctest --show-only=json-v1 on standard input) whose GoogleTest executable has a
case the filter given names (a display part: a case of its shard), one name a line. Tests of any
other kind are left out."""
import json
import os
import subprocess
import sys

filtro = sys.argv[1]
for test in json.load(sys.stdin)["tests"]:
    comando = test.get("command") or []
    # The test program, run directly or through a script (tests/scripts/to_the_end.sh, display.sh).
    programma = next((i for i, c in enumerate(comando) if os.path.basename(c).startswith("test_")), None)
    if programma is None:
        continue
    comando = comando[programma:]
    ambiente = dict(os.environ)
    for proprieta in test.get("properties", []):
        if proprieta["name"] == "ENVIRONMENT":
            ambiente.update(v.split("=", 1) for v in proprieta["value"])
    ambiente["GTEST_FILTER"] = filtro
    # GoogleTest lists every case the filter names, whatever its shard: the shard of each is the
    # place of the case among those, counted in the order of the list, modulo the shards.
    parti = int(ambiente.pop("GTEST_TOTAL_SHARDS", "1") or "1")
    parte = int(ambiente.pop("GTEST_SHARD_INDEX", "0") or "0")
    elenco = subprocess.run(comando + ["--gtest_list_tests"], env=ambiente, capture_output=True, text=True,
                            check=False)
    casi = [riga.split()[0] for riga in elenco.stdout.splitlines() if riga.startswith("  ") and riga.strip()]
    casi = [c for c in casi if not c.startswith("DISABLED_")]
    if elenco.returncode != 0:
        print(f"{comando[0]} --gtest_list_tests failed:\n{elenco.stderr}", file=sys.stderr)
        print(test["name"])
    elif any(i % parti == parte for i in range(len(casi))):
        print(test["name"])
