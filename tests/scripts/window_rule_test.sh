#!/usr/bin/env bash
# The window rule (scripts/window_rule.py) refuses what the wall cannot see, SQL text in a window and
# an error dropped in a catch block, and passes honest code: every case below is planted at once in
# one copy of src/ (new files of the walled folder tables/, and of its table access tables/dati),
# each compiled first under its library's own wall (its include tree laid anew over the copy); the
# rule reads the units holding the planted files with the build's flags, and each refused case must
# be reported at one of its own lines with its text, each passed case at none.
# Usage: bash tests/scripts/window_rule_test.sh <build folder> <root of the tree>
set -uo pipefail
# shellcheck source=tests/scripts/piante.sh
source "$(dirname "${BASH_SOURCE[0]}")/piante.sh"
build=$(cd "${1:?build folder}" && pwd)
root=$(cd "${2:?root of the tree}" && pwd)
rule="$root/scripts/window_rule.py"
py=/usr/bin/python3
[ -x "$py" ] || py=python3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

mkdir -p "$work/tree"
cp -r "$root/src" "$work/tree/"

# Case texts go through printf %b: "\n" is a new line of the file.
# file | text added | what the report says ("" for a file that only sets the case up)
refused=(
    'src/tables/PiantaSql.cpp|#include "shared/accesso/ElenchiRicerca.h"\n#include "shared/accesso/Ricerca.h"\n#include "shared/servizi/StatoMessaggi.h"\n#include <QString>|'
    # SQL in the literals of one statement, wherever it starts in them, joined, built with .arg.
    'src/tables/PiantaSql.cpp|static const char* piantaS1 = "VALUES (1)";|a window runs SQL itself'
    'src/tables/PiantaSql.cpp|static const char* piantaS2 = "ATTACH DATABASE '"'"'altro.mdb'"'"' AS altro";|a window runs SQL itself'
    'src/tables/PiantaSql.cpp|static const char* piantaS3 = "BEGIN IMMEDIATE";|a window runs SQL itself'
    'src/tables/PiantaSql.cpp|static const QString piantaS4 = QString("DELETE ") + QString("FROM LOCALITA");|a window runs SQL itself'
    'src/tables/PiantaSql.cpp|static const QString piantaS5 = QString("%1 FROM %2").arg("DELETE", "LOCALITA");|a window runs SQL itself'
    'src/tables/PiantaSql.cpp|static const char* piantaS6 = "select\\tcodice from localita";|a window runs SQL itself'
    'src/tables/PiantaSql.cpp|static const char* piantaS7 = "UPDATE OR REPLACE LOCALITA SET DESCRIZIONE = ?";|a window runs SQL itself'
    'src/tables/PiantaSql.cpp|static const char* piantaS8 = "COMMIT";|a window runs SQL itself'
    'src/tables/PiantaSql.cpp|static const char* piantaS14 = "insert into localita default values";|a window runs SQL itself'
    # SQL's words parted by its comments.
    'src/tables/PiantaSql.cpp|static const char* piantaS15 = "DELETE/**/FROM LOCALITA";|a window runs SQL itself'
    'src/tables/PiantaSql.cpp|static const char* piantaS16 = "UPDATE--\\nLOCALITA/* */SET DESCRIZIONE = ?";|a window runs SQL itself'
    # SQL built in a local over several statements, handed to a reader.
    'src/tables/PiantaSql.cpp|void piantaS9(const shared::LeggiRiga& riga, const QString& codice)\n{\n    QString sql = "UPDATE LOCALITA";\n    sql += " SET DESCRIZIONE = ?";\n    sql += " WHERE CODICE = ?";\n    shared::LeggiRigheTabelle({sql, {codice, codice}}, riga);\n}|a window runs SQL itself'
    # The SQL text of a table-access reader written: assigned, appended, in braces, the search's.
    'src/tables/PiantaSql.cpp|void piantaS10(shared::QueryElenco& q, const QString& testo) { q.sql = testo; }|a window writes the SQL text'
    'src/tables/PiantaSql.cpp|void piantaS11(shared::QueryElenco& q, const QString& testo) { q.sql.append(testo); }|a window writes the SQL text'
    'src/tables/PiantaSql.cpp|void piantaS12(const shared::LeggiRiga& riga, const QString& testo) { shared::LeggiRigheTabelle({testo, {}}, riga); }|a window writes the SQL text'
    'src/tables/PiantaSql.cpp|void piantaS13(const QString& testo)\n{\n    shared::ricerche.SqlRicerca = testo;\n    shared::ApriTabDog(2);\n}|a window writes the SQL text'
    # Catch blocks that drop the error, however written.
    'src/tables/PiantaSql.cpp|void piantaC1()\n{\n    try {\n    } catch (const dao::Error& e) {\n        [[maybe_unused]] const auto copia = e;\n    }\n}|the error is passed over'
    'src/tables/PiantaSql.cpp|void piantaC2()\n{\n    try {\n    } catch (const dao::Error& e) {\n        static_cast<void>(e.number());\n    }\n}|the error is passed over'
    'src/tables/PiantaSql.cpp|void piantaC3()\n{\n    try {\n    } catch (const dao::Error& e) {\n        e.number();\n    }\n}|the error is passed over'
    'src/tables/PiantaSql.cpp|void piantaC4()\n{\n    try {\n    } catch (const dao::Error& e) {\n        Q_UNUSED(e.number());\n    }\n}|the error is passed over'
    'src/tables/PiantaSql.cpp|void piantaC5()\n{\n    try {\n    } catch (const dao::Error& e) {\n        [[maybe_unused]] int n = e.number();\n    }\n}|the error is passed over'
    'src/tables/PiantaSql.cpp|void piantaC6()\n{\n    try {\n    } catch (const dao::Error& e) {\n        if (e.description() == QString()) {\n        }\n        std::ignore = e;\n    }\n}|the error is passed over'
    'src/tables/PiantaSql.cpp|void piantaC7()\n{\n    try {\n    } catch (const dao::Error& e) {\n        int numero = e.number();\n        numero = 0;\n        shared::messaggi.NumeroErrore = numero;\n    }\n}|the error is passed over'
    'src/tables/PiantaSql.cpp|void piantaC8()\n{\n    try {\n    } catch (...) {\n    }\n}|the error is passed over'
    # The catch rule holds in the table access too.
    'src/tables/dati/PiantaDati.cpp|#include "shared/accesso/DbAccess.h"\nvoid piantaC9()\n{\n    try {\n    } catch (const dao::Error& e) {\n        (void)e;\n    }\n}|the error is passed over'
    # And in every other library but the data layer's: the model store, the shared services, the
    # operating system's layer.
    'src/model/PiantaModello.cpp|#include "platform/dao_values/dao_values.h"\nvoid piantaC10()\n{\n    try {\n    } catch (const dao::Error& e) {\n        [[maybe_unused]] auto n = e.number();\n        n = 0;\n    }\n}|the error is passed over'
    'src/shared/servizi/PiantaServizi.cpp|#include "platform/dao_values/dao_values.h"\nvoid piantaC11()\n{\n    try {\n    } catch (const dao::Error& e) {\n        (void)e;\n    }\n}|the error is passed over'
    'src/platform/os/PiantaOs.cpp|#include <stdexcept>\nvoid piantaC12()\n{\n    try {\n    } catch (const std::exception& e) {\n        static_cast<void>(e.what());\n    }\n}|the error is passed over'
    # The data layer declared by hand in a window: a class of it, the handles' inside specialised,
    # the engine's functions under a C linkage or a symbol name of its own.
    'src/tables/PiantaMuro.cpp|#include "shared/servizi/Maniglie.h"\nnamespace dao {\nclass Recordset;\n}|the data layer'"'"'s own'
    'src/tables/PiantaMuro.cpp|template <>\nstruct shared::dati::Dentro<shared::TabellaDati> {\n    using tipo = int;\n};|the data layer'"'"'s own'
    'src/tables/PiantaMuro.cpp|extern "C" int piantaM1(void*, const char*, void*, void*, char**);|a function by a linkage'
    'src/tables/PiantaMuro.cpp|int piantaM2(void*, const char*) __asm__("sqlite3_exec");|a function by a linkage'
    # A unit clang cannot read whole (a moc file not made yet) is a failure, never a pass.
    'src/tables/PiantaMoc.cpp|#include "shared/finestre/EditorRecord.h"\nclass PiantaMoc : public shared::EditorRecord {\n};\n#include "PiantaMoc.moc"|clang does not read the unit src/tables/PiantaMoc.cpp'
)
# file | text added: nothing reported at its lines.
passed=(
    # Texts that read like SQL only in part: a caption, a word in mixed case, SQL in a comment.
    'src/tables/PiantaSql.cpp|static const QString onestoUno = QStringLiteral("Create prima la cartella dei documenti");'
    'src/tables/PiantaSql.cpp|static const QString onestoDue = QStringLiteral("End");'
    'src/tables/PiantaSql.cpp|static const char* onestoTre = "Stampa // SELECT"; // DELETE FROM LOCALITA'
    # A window's own struct with a `sql`; a reader's text read to keep it.
    'src/tables/PiantaSql.cpp|void onestoQuattro()\n{\n    struct {\n        QString sql;\n    } s;\n    s.sql = QStringLiteral("Stampa");\n    (void)s;\n}'
    'src/tables/PiantaSql.cpp|QString onestoCinque(const shared::QueryElenco& q) { return q.sql; }'
    # Catch blocks that hand the error on: returned, stored, deciding, traced.
    'src/tables/PiantaSql.cpp|int onestoC1()\n{\n    try {\n    } catch (const dao::Error& e) {\n        const auto copia = e;\n        return copia.number();\n    }\n    return 0;\n}'
    'src/tables/PiantaSql.cpp|void onestoC2(int& n)\n{\n    try {\n    } catch (const dao::Error& e) {\n        n = e.number();\n    }\n}'
    'src/tables/PiantaSql.cpp|bool onestoC3()\n{\n    try {\n    } catch (const dao::Error& e) {\n        if (e.number() == 3022)\n            return false;\n    }\n    return true;\n}'
    'src/tables/PiantaSql.cpp|void onestoC4()\n{\n    try {\n    } catch (const dao::Error& e) {\n        int numero = e.number();\n        shared::messaggi.NumeroErrore = numero;\n    }\n}'
    # SQL and a reader's text written in the table access, which is no window.
    'src/tables/dati/PiantaDati.cpp|#include "shared/accesso/ElenchiRicerca.h"\nvoid onestoD1(shared::QueryElenco& q, const QString& codice)\n{\n    q.sql = QStringLiteral("DELETE FROM LOCALITA WHERE CODICE = ?");\n    q.parametri = {codice};\n}'
)

pianta_tutti
mapfile -t units < <(printf '%s\n' "${piantati[@]}" | grep '\.cpp$' | sort -u)

# Each plant compiles under its library's wall (the unreadable unit apart): the library of its
# folder, its include tree laid anew over the copy.
mkdir -p "$work/comandi"
if ! python3 "$root/tests/scripts/comandi.py" "$build" "$work/comandi" --tree "$work/tree" tables tables_dati model \
    shared_servizi platform_os; then
    echo "FAIL: the libraries' commands not read"
    failures=$((failures + 1))
fi
for unit in "${units[@]}"; do
    grep -q '\.moc"' "$work/tree/$unit" && continue
    library=$(dirname "${unit#src/}")
    library=${library//\//_}
    if [ ! -s "$work/comandi/$library.cmd" ]; then
        echo "FAIL: no command of library $library for $unit"
        failures=$((failures + 1))
        continue
    fi
    mapfile -d '' comando <"$work/comandi/$library.cmd"
    if ! uscita=$(cd "$build" && LC_ALL=C "${comando[@]}" -fsyntax-only "$work/tree/$unit" 2>&1); then
        echo "FAIL: $unit does not compile under the wall of $library:"
        grep -m 5 'error' <<<"$uscita"
        failures=$((failures + 1))
    fi
done

out=$("$py" "$rule" "$build" --root "$work/tree" --only "${units[@]}" 2>&1)
rc=$?
[ $rc -eq 0 ] || { echo "FAIL: the rule did not run ($rc): $out"; failures=$((failures + 1)); }
giudica "$out" ""

[ $failures -eq 0 ] && echo "window rule test: ok"
exit $((failures > 0))
