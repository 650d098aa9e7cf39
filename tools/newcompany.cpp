// sarvel_newcompany [--demo] [--ditta CODE] FOLDER
// Creates a company data folder: SarvelEx.ini and the four databases, optionally with demo rows.

#include "shared/servizi/Ini.h"
#include "shared/servizi/NuovaDitta.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include <cstdio>

namespace {

// Returns 2 so that main can end with "return uso()"; wrong arguments thus stay distinct from exit
// code 1, a creation that failed.
int uso()
{
    std::fprintf(stderr, "uso: sarvel_newcompany [--demo] [--ditta CODICE] CARTELLA\n"
                         "  crea la cartella dati di una ditta (SarvelEx.ini e i quattro archivi);\n"
                         "  --demo aggiunge i dati dimostrativi, --ditta sceglie il codice (01).\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    // The first argument is the program's own name; left in, it would be taken as the folder and
    // the real folder refused as a second one.
    args.removeFirst();

    bool demo = false;
    QString ditta = QStringLiteral("01");
    QString cartella;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--demo")) {
            demo = true;
        } else if (a == QLatin1String("--ditta")) {
            // The increment also steps past the code, so the loop does not read it again as the
            // folder; "--ditta" as the last word ends in the usage text.
            if (++i >= args.size())
                return uso();
            ditta = args.at(i);
        } else if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            // Help that was asked for counts as success: same text, exit code 0.
            uso();
            return 0;
        } else if (a.startsWith(QLatin1String("--")) || !cartella.isEmpty()) {
            return uso();
        } else {
            cartella = a;
        }
    }
    if (cartella.isEmpty())
        return uso();

    shared::EsitoDitta esito = shared::CreaDitta(cartella, demo, ditta);
    // Runs only once the company exists, on the database in its subfolder: with folder "dati" and
    // code "01", FileDogana under dati/01.
    if (esito.riuscito && demo)
        esito =
            shared::AggiungiBolleDemo(QDir(cartella).absoluteFilePath(ditta + QLatin1Char('/') + shared::FileDogana));
    if (esito.riuscito && demo) {
        // The demo prints to PDF (in the documents folder) with no printer set up.
        const QString ini = QDir(cartella).absoluteFilePath(shared::FileIni);
        // Both keys are tried even if the first fails; a later success does not clear the error in
        // esito.
        for (const char* chiave : {"BEXBDW", "BEXCDW"})
            if (!shared::ScriviIni(ini, QStringLiteral("STAMPE"), QLatin1String(chiave), QStringLiteral("P"), false))
                esito = {false, QStringLiteral("IMPOSSIBILE SCRIVERE IL FILE ") + ini};
    }
    if (!esito.riuscito) {
        std::fprintf(stderr, "sarvel_newcompany: %s\n", qUtf8Printable(esito.messaggio));
        return 1;
    }
    std::printf("Ditta %s creata in %s%s\n", qUtf8Printable(ditta), qUtf8Printable(cartella),
                demo ? " con i dati dimostrativi" : "");
    return 0;
}
