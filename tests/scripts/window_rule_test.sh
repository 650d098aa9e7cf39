#!/usr/bin/env bash
# The window rule (scripts/window_rule.py) refuses what the wall cannot see, SQL text in a window and
# an error dropped in a catch block, and passes honest code: every case below is planted at once in
# one copy of src/ (new files of the walled folder tables/ and of its table access tables/dati; the
# wall's doors in every walled library and in new subfolders of it; the dropped error in every table
# access, in a file the build compiles alone and in one of a batch), each compiled
# first under its library's own wall (its include tree laid anew over the copy); the rule reads the
# units holding the planted files with the build's flags, and each refused case must be reported at
# one of its own lines with its text, each passed case at none.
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

# The wall's doors, in a window of every walled library: each library whose include tree reaches
# the shared windows and not the data layer (as the build laid it out from scripts/layers.txt).
murate "$build"
dao="$work/tree/src/platform/dao/dao.h"
includes_past="a window's unit includes a file its include tree does not hold"
apart="the compiler compiles this line and the rule's clang leaves it out"
runs="$work/tree/src/platform/dao/runs.h"
for library in "${murate[@]}"; do
    folder=${library//_//}
    su=${folder//[!\/]/}
    su=${su//\//../}
    refused+=(
        # The data layer's headers climbing from the window's own folder, or by an absolute path
        # named in a macro: both found by the compiler, past the include tree.
        "src/$folder/PiantaPorte.cpp|#include \"../${su}platform/dao/prefix.h\"|$includes_past"
        "src/$folder/PiantaPorte.cpp|#define PIANTA_DAO \"$dao\"\n#include PIANTA_DAO|$includes_past"
        # The data layer's classes declared by hand: the handles' inside specialised with them, a
        # function of the table access' inside declared with them (linked: every window library
        # links the data layer through the shared services).
        "src/$folder/PiantaPorte.cpp|#include \"shared/servizi/Maniglie.h\"\n#include <QString>|"
        "src/$folder/PiantaPorte.cpp|namespace dao {\nclass Recordset;\nclass Database;\n}|the data layer's own"
        "src/$folder/PiantaPorte.cpp|template <>\nstruct shared::dati::Dentro<shared::TabellaDati> {\n    using tipo = dao::Recordset;\n};|the data layer's own"
        "src/$folder/PiantaPorte.cpp|namespace shared::dati {\nint piantaLunghezza(dao::Database& db, const QString& tabella);\n}|the data layer's own"
        # A function only the handles' inside declares, declared again by hand in its namespace.
        "src/$folder/PiantaPorte.cpp|namespace shared {\nstruct TabellaNazioni;\nconst TabellaNazioni& TabellaNazioniAperta();\n}|the data layer's own"
        # The engine's functions under names pasted by hand, its header under a name pasted in a
        # macro.
        "src/$folder/PiantaPorte.cpp|extern \"C\" int piantaEsegui(void*, const char*, void*, void*, char**);|a function by a linkage"
        "src/$folder/PiantaPorte.cpp|#define PIANTA_UNISCI(a, b) a##b\n#define PIANTA_MOTORE <PIANTA_UNISCI(sqli, te3).h>\n#include PIANTA_MOTORE|the database engine itself"
        "src/$folder/PiantaPorte.cpp|int piantaVersione() { return PIANTA_UNISCI(sqli, te3_libversion_number)(); }|the database engine itself"
        # Assembly reaching the engine's symbols, in a function and at namespace scope, its keyword
        # pasted.
        "src/$folder/PiantaPorte.cpp|int piantaAsm()\n{\n    PIANTA_UNISCI(__as, m__) volatile(\"call \" \"sqli\" \"te3_libversion_number\");\n    return 0;\n}|writes assembly"
        "src/$folder/PiantaPorte.cpp|PIANTA_UNISCI(__as, m__)(\".globl _Z9piantaJmpv\\\\n_Z9piantaJmpv: jmp sqli\" \"te3_libversion_number\");|writes assembly"
        "src/$folder/PiantaPorte.cpp|int piantaPreparata(void*, const char*, int, void**, const char**) __asm__(\"sqlite3_prepare_v2\");|a function by a linkage"
        # SQL the rule would read in a branch the compiler leaves out, or with its words parted by
        # SQL's comments.
        "src/$folder/PiantaPorte.cpp|#if __has_include(\"platform/dao/dao.h\")\n#else\nstatic const char* piantaNascosta = \"DELETE FROM LOCALITA\";\n#endif|a window runs SQL itself"
        "src/$folder/PiantaPorte.cpp|#ifndef __clang__\nstatic const char* piantaGcc = \"DELETE FROM LOCALITA\";\n#endif|asks which compiler"
        "src/$folder/PiantaPorte.cpp|static const char* piantaCommenti = \"DELETE/**/FROM LOCALITA\";|a window runs SQL itself"
        # Branches the build's compiler takes and the rule's clang would not: a header only gcc
        # has, a macro only gcc predefines, the engine declared or the data layer included inside.
        "src/$folder/PiantaPorte.cpp|#if __has_include(<quadmath.h>)\nstatic const char* piantaQuad = \"DELETE FROM LOCALITA\";\n#endif|$apart"
        "src/$folder/PiantaPorte.cpp|#ifdef __GCC_IEC_559\nextern \"C\" int piantaIec(void*, const char*, void*, void*, char**);\n#endif|$apart"
        "src/$folder/PiantaPorte.cpp|#if __cpp_consteval\n#define PIANTA_TESTO \"DELETE FROM LOCALITA\"\n#else\n#define PIANTA_TESTO \"Stampa\"\n#endif\nstatic const char* piantaConsteval = PIANTA_TESTO;|$apart"
        "src/$folder/PiantaPorte.cpp|#define PIANTA_RUNS \"$runs\"\n#ifdef __GCC_IEC_559\n#include PIANTA_RUNS\n#endif|$apart"
        # A macro only gcc predefines (or with another value) pasted into a name: each compiler
        # picks another macro.
        "src/$folder/PiantaPorte.cpp|#define PIANTA_VALORE(v) PIANTA_VALORE_##v\n#define PIANTA_VALORE_2 \"DELETE FROM LOCALITA\"\n#define PIANTA_VALORE___GCC_IEC_559 \"Stampa\"\n#define PIANTA_APRI(v) PIANTA_VALORE(v)|"
        "src/$folder/PiantaPorte.cpp|static const char* piantaValore = PIANTA_APRI(__GCC_IEC_559);|a macro the build's compiler predefines"
        # A file of the folder by another name (.inl), included by a window: its branch on the
        # compiler and its include of the data layer read as the .cpp's.
        "src/$folder/PiantaPorte.cpp|#include \"PiantaInl.inl\"|"
        "src/$folder/PiantaInl.inl|#pragma once\n#ifdef __GNUC__\nstatic const int piantaInl = 1;\n#endif|asks which compiler"
        "src/$folder/PiantaInl.inl|#include \"../${su}platform/dao/runs.h\"|$includes_past"
        # A new subfolder of the window's folder, and one inside it: the build links every folder
        # of the library's own into its include tree, so their headers are the window's.
        "src/$folder/porte/PiantaSotto.h|#pragma once\n#include <QString>|"
        "src/$folder/porte/PiantaSotto.h|int piantaSottoEsegui(void*, const char*, void*, void*, char**) __asm__(\"sqlite3_exec\");|a function by a linkage"
        "src/$folder/porte/PiantaSotto.h|inline QString piantaSottoSvuota(const QString& tabella) { return QStringLiteral(\"DELETE FROM \") + tabella; }|a window runs SQL itself"
        "src/$folder/porte/dentro/PiantaFondo.h|#pragma once\n#include <QString>|"
        "src/$folder/porte/dentro/PiantaFondo.h|inline QString piantaFondo() { return QStringLiteral(\"SELECT CODICE FROM LOCALITA\"); }|a window runs SQL itself"
        "src/$folder/porte/dentro/PiantaFondo.h|#ifdef __GNUC__\ninline const int piantaFondoGcc = 1;\n#endif|asks which compiler"
        "src/$folder/PiantaPorte.cpp|#include \"$folder/porte/PiantaSotto.h\"\n#include \"$folder/porte/dentro/PiantaFondo.h\"|"
    )
done
# The same doors in a file the build compiles alone (FexTesta.cpp, cmake/Unity.cmake) and in one of
# a batch (CollegamentiRicerca.cpp): the engine opened and a table emptied from a header of a new
# subfolder, a SELECT handed to a table-access reader from another.
refused+=(
    'src/editor/porte/Porta.h|#pragma once\n#include <QString>|'
    'src/editor/porte/Porta.h|int portaApri(const char*, void**, int, const char*) __asm__("sqlite3_open_v2");|a function by a linkage'
    'src/editor/porte/Porta.h|int portaEsegui(void*, const char*, void*, void*, char**) __asm__("sqlite3_exec");|a function by a linkage'
    'src/editor/porte/Porta.h|int portaChiudi(void*) __asm__("sqlite3_close");|a function by a linkage'
    'src/editor/porte/Porta.h|inline QString portaSvuota(const QString& tabella) { return QStringLiteral("DELETE FROM ") + tabella; }|a window runs SQL itself'
    'src/editor/FexTesta.cpp|#include "editor/porte/Porta.h"\nint piantaPorta();\nint piantaPorta()\n{\n    void* db = nullptr;\n    portaApri("x.mdb", &db, 2, nullptr);\n    const int r = portaEsegui(db, portaSvuota(QStringLiteral("LOCALITA")).toUtf8().constData(), nullptr, nullptr, nullptr);\n    portaChiudi(db);\n    return r;\n}|'
    'src/editor/FexTesta.cpp|static const char* piantaDaSolo = "DELETE FROM LOCALITA";|a window runs SQL itself'
    'src/search/aiuti/Aiuti.h|#pragma once\n#include <QString>|'
    'src/search/aiuti/Aiuti.h|inline QString aiutiElenco() { return QStringLiteral("SELECT CODICE, DESCRIZIONE FROM LOCALITA"); }|a window runs SQL itself'
    'src/search/CollegamentiRicerca.cpp|#include "search/aiuti/Aiuti.h"\n#include "shared/accesso/ElenchiRicerca.h"\nbool piantaAiuti(const shared::LeggiRiga& riga);\nbool piantaAiuti(const shared::LeggiRiga& riga)\n{\n    return shared::LeggiRigheTabelle({aiutiElenco(), {}}, riga);\n}|'
    'src/search/CollegamentiRicerca.cpp|static const char* piantaInLotto = "DELETE FROM LOCALITA";|a window runs SQL itself'
)
# A catch that drops its error, the same rule in every library the rule reads: the model store,
# the table access of the shared services and of every subsystem, the data layer itself. A folder
# of headers only (the model store's and the handles' inside) is read through a unit including the
# planted header. Each way of dropping it (NOME the function, a block's body after it):
dropped=(
    # A local read from the error given another value.
    '[[maybe_unused]] auto n = e.number();\n        n = 0;'
    # Under a cast to void, whatever the cast holds calls.
    'Q_UNUSED(QString::number(e.number()));'
    '(void)std::addressof(e);'
    # Captured by a lambda never run.
    '[[maybe_unused]] auto f = [e] {};'
    # Handed to a call whose result is dropped, kept in a local never read, or given to std::ignore.
    'QString::number(e.number());'
    'const QString numero = QString::number(e.number());'
    'std::ignore = QString::number(e.number());'
)
# One case a way: the file's set-up first, then each function as a case of its own.
pianta_catch() {
    local file=$1 prima=$2 nome=$3 k
    [ -z "$prima" ] || refused+=("$file|$prima|")
    for k in "${!dropped[@]}"; do
        refused+=("$file|${4:-}void $nome$k()\n{\n    try {\n    } catch (const dao::Error& e) {\n        ${dropped[$k]}\n    }\n}|the error is passed over")
    done
}
kit='#include "platform/dao_values/dao_values.h"\n#include "platform/os/traccia.h"\n#include <QString>\n#include <memory>\n#include <tuple>'
pianta_catch src/model/dati/Righe.h '#include <memory>\n#include <tuple>' piantaRighe 'inline '
pianta_catch src/shared/dati/Registri.h '#include <memory>\n#include <tuple>' piantaRegistri 'inline '
pianta_catch src/model/PiantaCatch.cpp "#include \"model/dati/Righe.h\"\n$kit" piantaModello
pianta_catch src/shared/accesso/PiantaCatch.cpp "#include \"shared/dati/Nazioni.h\"\n#include \"shared/dati/Registri.h\"\n$kit" piantaAccesso
pianta_catch src/platform/dao/PiantaCatch.cpp "#include \"platform/dao/dao.h\"\n#include <QString>\n#include <memory>\n#include <tuple>" piantaDao
# In a file the build compiles alone (Piede.cpp, cmake/Unity.cmake) and in one of a batch
# (Modello.cpp): each read from the copy.
pianta_catch src/model/Piede.cpp "$kit" piantaDaSolo
pianta_catch src/model/Modello.cpp "$kit" piantaInLotto
for folder in "$root"/src/*/dati; do
    folder=${folder#"$root"/src/}
    [ -d "$root/src/$folder" ] && ls "$root/src/$folder"/*.cpp >/dev/null 2>&1 || continue
    pianta_catch "src/$folder/PiantaCatch.cpp" "$kit" piantaDati
done
# Catch blocks, in the model store, that hand the error on through a lambda run or a value used, or
# leave a trace in a way a text scan misreads.
passed+=(
    'src/model/PiantaCatch.cpp|int onestoL1()\n{\n    try {\n    } catch (const dao::Error& e) {\n        auto f = [e] { return e.number(); };\n        return f();\n    }\n    return 0;\n}'
    'src/model/PiantaCatch.cpp|void onestoL2(int& x)\n{\n    try {\n    } catch (const dao::Error& e) {\n        [&] { x = e.number(); }();\n    }\n}'
    'src/model/PiantaCatch.cpp|void onestoL3(qsizetype& x)\n{\n    try {\n    } catch (const dao::Error& e) {\n        x = QString::number(e.number()).size();\n    }\n}'
    'src/model/PiantaCatch.cpp|int onestoL4()\n{\n    try {\n    } catch (const dao::Error& e) {\n        switch (e.number()) {\n        case 3021:\n            return 1;\n        default:\n            break;\n        }\n    }\n    return 0;\n}'
    'src/model/PiantaCatch.cpp|void onestoL5()\n{\n    try {\n    } catch (...) {\n        throw;\n    }\n}'
    # Handed to what keeps or shows it: a call that returns nothing, a member that changes an
    # object outside the block, an argument the call writes, a local filled and returned, a call
    # whose result decides.
    'src/model/PiantaCatch.cpp|void onestoK1()\n{\n    try {\n    } catch (const dao::Error& e) {\n        piantaMostra(e);\n    }\n}'
    'src/model/PiantaCatch.cpp|void onestoK2(QStringList& righe)\n{\n    try {\n    } catch (const dao::Error& e) {\n        righe.append(e.description());\n    }\n}'
    'src/model/PiantaCatch.cpp|void onestoK3(QString& testo)\n{\n    try {\n    } catch (const dao::Error& e) {\n        piantaConverti(e.number(), testo);\n    }\n}'
    'src/model/PiantaCatch.cpp|QStringList onestoK4()\n{\n    try {\n    } catch (const dao::Error& e) {\n        QStringList righe;\n        righe.append(QString::number(e.number()));\n        return righe;\n    }\n    return {};\n}'
    'src/model/PiantaCatch.cpp|void onestoK6()\n{\n    try {\n    } catch (const dao::Error& e) {\n        piantaRiferisci(e);\n    }\n}'
    'src/model/PiantaCatch.cpp|bool onestoK5()\n{\n    try {\n    } catch (const dao::Error& e) {\n        QString testo;\n        if (!piantaConverti(e.number(), testo))\n            return false;\n    }\n    return true;\n}'
)
# Handed to what keeps nothing: a local filled and never read, a temporary changed, the left side
# of a comma, a call whose result is dropped.
refused+=(
    'src/model/PiantaCatch.cpp|#include <QStringList>\nvoid piantaMostra(const dao::Error& e);\nbool piantaConverti(int numero, QString& testo);\nint piantaRiferisci(const dao::Error& e);\nint piantaNumero(int numero);|'
    'src/model/PiantaCatch.cpp|void piantaK1()\n{\n    try {\n    } catch (const dao::Error& e) {\n        QStringList righe;\n        righe.append(e.description());\n    }\n}|the error is passed over'
    'src/model/PiantaCatch.cpp|void piantaK2()\n{\n    try {\n    } catch (const dao::Error& e) {\n        QString().append(e.description());\n    }\n}|the error is passed over'
    'src/model/PiantaCatch.cpp|int piantaK3()\n{\n    try {\n    } catch (const dao::Error& e) {\n        return (e.number(), 0);\n    }\n    return 1;\n}|the error is passed over'
    'src/model/PiantaCatch.cpp|void piantaK5()\n{\n    try {\n    } catch (const dao::Error& e) {\n        piantaNumero(e.number());\n    }\n}|the error is passed over'
    'src/model/PiantaCatch.cpp|void piantaK4()\n{\n    try {\n    } catch (const dao::Error& e) {\n        QString testo;\n        piantaConverti(e.number(), testo);\n    }\n}|the error is passed over'
)
# What the text check of the catch blocks refused, read by the rule now: an error without a name,
# one named only in a literal or a comment, a local only cast to void, a switch that does nothing,
# an outer block passing over while the one inside it traces.
refused+=(
    'src/model/PiantaCatch.cpp|void piantaT1()\n{\n    try {\n    } catch (const dao::Error&) {\n        return;\n    }\n}|the error is passed over'
    'src/model/PiantaCatch.cpp|void piantaT2()\n{\n    try {\n    } catch (const dao::Error& e) {\n        (void)QString("e"); /* e MsgBox throw */\n    }\n}|the error is passed over'
    'src/model/PiantaCatch.cpp|void piantaT3()\n{\n    try {\n    } catch (const dao::Error& e) {\n        const int n = e.number();\n        (void)n;\n    }\n}|the error is passed over'
    'src/model/PiantaCatch.cpp|void piantaT4()\n{\n    try {\n    } catch (const dao::Error& e) {\n        switch (e.number()) {\n        default:\n            break;\n        }\n    }\n}|the error is passed over'
    'src/model/PiantaCatch.cpp|void piantaT5()\n{\n    try {\n    } catch (const dao::Error&) {\n        try {\n        } catch (const dao::Error& s) {\n            SARVEL_ERRORE_IGNORATO(s);\n        }\n    }\n}|the error is passed over'
    'src/model/PiantaCatch.cpp|void piantaT6()\n{\n    try {\n    } catch (const dao::Error& e) {\n        Q_UNUSED(e);\n    }\n}|the error is passed over'
)

pianta_tutti
mapfile -t units < <(printf '%s\n' "${piantati[@]}" | grep '\.cpp$' | sort -u)

# Each plant compiles under its library's wall (the unreadable unit apart): the library of its
# folder, its include tree laid anew over the copy.
mkdir -p "$work/comandi"
mapfile -t planted_libraries < <(for unit in "${units[@]}"; do
    library=$(dirname "${unit#src/}")
    echo "${library//\//_}"
done | sort -u)
if ! python3 "$root/tests/scripts/comandi.py" "$build" "$work/comandi" --tree "$work/tree" --kit "${planted_libraries[@]}"; then
    echo "FAIL: the libraries' commands not read"
    failures=$((failures + 1))
fi
# The compiles run side by side, as many at once as the processors the run may use; each leaves
# its failure, if any, in a file of its own.
compila() {
    local unit=$1 library comando uscita
    library=$(dirname "${unit#src/}")
    library=${library//\//_}
    if [ ! -s "$work/comandi/$library.cmd" ]; then
        echo "FAIL: no command of library $library for $unit"
        return
    fi
    mapfile -d '' comando <"$work/comandi/$library.cmd"
    [ ! -s "$work/comandi/$library.kit" ] || comando+=(-include "$(cat "$work/comandi/$library.kit")")
    if ! uscita=$(cd "$build" && LC_ALL=C "${comando[@]}" -fsyntax-only "$work/tree/$unit" 2>&1); then
        echo "FAIL: $unit does not compile under the wall of $library:"
        grep -m 5 'error' <<<"$uscita"
        return
    fi
    echo ok
}
insieme=$(nproc 2>/dev/null || echo 2)
n=0
for unit in "${units[@]}"; do
    grep -q '\.moc"' "$work/tree/$unit" && continue
    while [ "$(jobs -rp | wc -l)" -ge "$insieme" ]; do
        wait -n
    done
    compila "$unit" >"$work/compilato.$n" 2>&1 &
    n=$((n + 1))
done
wait
# A compile that left no "ok" (a failure, or none said) is a failure.
for ((k = 0; k < n; k++)); do
    if ! grep -qx ok "$work/compilato.$k" 2>/dev/null; then
        echo "FAIL: compile $k:"
        cat "$work/compilato.$k" 2>/dev/null
        failures=$((failures + 1))
    fi
done

out=$("$py" "$rule" "$build" --root "$work/tree" --only "${units[@]}" 2>&1)
rc=$?
[ $rc -eq 0 ] || { echo "FAIL: the rule did not run ($rc): $out"; failures=$((failures + 1)); }
giudica "$out" ""

# A unit libclang cannot read for want of memory (two runs at once on a machine without swap) is
# read again alone: the findings as before. Where the second reading fails too, a finding names the
# unit.
# (These runs keep the precompiled header of Qt in a folder of the test's own, first a copy of the
# one the run above kept: made once more only where it is stale, below.)
sql=$(grep -nF 'piantaS1 =' "$work/tree/src/tables/PiantaSql.cpp" | cut -d: -f1)
export SARVEL_WINDOW_RULE_CACHE="$work/cache"
mkdir -p "$SARVEL_WINDOW_RULE_CACHE"
cp -p "$build"/window-rule/kit-*.h "$build"/window-rule/kit-*.pch "$SARVEL_WINDOW_RULE_CACHE"/ 2>/dev/null
out=$(SARVEL_WINDOW_RULE_TRY_OOM="$work/tree/src/tables/PiantaSql.cpp" "$py" "$rule" "$build" --root "$work/tree" \
    --only src/tables/PiantaSql.cpp 2>/dev/null)
grep -qF "src/tables/PiantaSql.cpp:$sql: a window runs SQL itself" <<<"$out" ||
    { echo "FAIL: a unit out of memory once not read again: $out"; failures=$((failures + 1)); }
# A precompiled header kept from a run before whose header changed since (libclang refuses it): made
# anew, the unit read as before.
kept=("$SARVEL_WINDOW_RULE_CACHE"/kit-*.pch)
if [ ! -f "${kept[0]}" ]; then
    echo "FAIL: no precompiled header kept in $SARVEL_WINDOW_RULE_CACHE"
    failures=$((failures + 1))
else
    touch -d '+1 minute' "$SARVEL_WINDOW_RULE_CACHE"/kit-*.h
    out=$("$py" "$rule" "$build" --root "$work/tree" --only src/tables/PiantaSql.cpp 2>&1)
    if ! grep -qF "src/tables/PiantaSql.cpp:$sql: a window runs SQL itself" <<<"$out" || grep -q 'could not read' <<<"$out"; then
        echo "FAIL: a stale precompiled header not made anew: $out"
        failures=$((failures + 1))
    fi
fi
out=$(SARVEL_WINDOW_RULE_TRY_OOM_TWICE=1 SARVEL_WINDOW_RULE_TRY_OOM="$work/tree/src/tables/PiantaSql.cpp" "$py" "$rule" \
    "$build" --root "$work/tree" --only src/tables/PiantaSql.cpp 2>/dev/null)
grep -qF "libclang could not read the unit src/tables/PiantaSql.cpp twice" <<<"$out" ||
    { echo "FAIL: a unit out of memory twice not reported: $out"; failures=$((failures + 1)); }

[ $failures -eq 0 ] && echo "window rule test: ok"
exit $((failures > 0))
