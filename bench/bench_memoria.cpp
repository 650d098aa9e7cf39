// Memory of the program with a 40-article model open in the header and articles windows: the
// peak resident size with both windows shown, and the resident size after 10, 200 and 400 cycles
// of opening and closing them, read as the program runs (nothing handed back to the system that
// the program would not hand back). The first cycles fill the caches that have a bound (SQLite's
// page cache of each file, the data layer's statement cache, Qt's fonts, styles and glyphs); once
// they are full a cycle must leave nothing behind. The resident growth is what is judged; beside
// it, the heap in use (malloc's own count, not judged) tells what is kept from what the allocator
// holds.
//
// Each cycle loads and shows the header window on the model, then the articles window on its
// first article (the documents window it shows is closed at once), then unloads both. The model
// has 40 articles, each with a duty-line row and a documents row.
//
// Qt's pixmap cache (QPixmapCache, 10 MiB by default) takes the style's drawings of each new
// window's palette, so the resident size grows until it is full, at about the 200th cycle; the
// second half of the cycles is after. After the cycles the cache is emptied and limited to
// nothing, and as many cycles again are run: what they add is what the program itself would keep.
//
// Usage: bench_memoria [cycles]   (400 by default) exit status 1 when the resident size grows by
//                                 more than 8 KiB a cycle over the second half of the cycles, or
//                                 by more than 1 KiB a cycle without Qt's pixmap cache

#include "bench_comune.h"
#include "bench_ditta.h"
#include "editor/FexCorpo.h"
#include "editor/FexTesta.h"
#include "model/Modello.h"
#include "platform/dao/dao.h"
#include "platform/forms/forms.h"
#include "platform/forms/testdriver.h"
#include "shared/accesso/DbAccess.h"
#include "shared/servizi/NuovaDitta.h"
#include "shared/servizi/Stato.h"
#include "shared/servizi/StatoAvvio.h"

#include <QApplication>
#include <QPixmapCache>
#include <QTemporaryDir>

#include <cstdio>
#include <malloc.h>

namespace {

qint32 Modello(const QString& cartella)
{
    const qint32 chiave = banco::ApriDittaConModello(cartella);
    dao::Database& db = *shared::avvio.DbDogana;
    db.execute(QStringLiteral("UPDATE Modellobase SET Bol05Articoli = '40' WHERE BolKey = ?"), {chiave});
    for (int n = 1; n <= 40; ++n) {
        db.execute(QStringLiteral("INSERT INTO ModelloArticoli (BolBaseRif, Bol32Articolo, Bol31Descrizione1, "
                                  "Bol33Taric8, Bol35Lordo, Bol38Netto) VALUES (?, ?, ?, '84713000', ?, ?)"),
                   {chiave, n, QStringLiteral("MERCE DELL'ARTICOLO %1").arg(n), n * 10.5, n * 9.5});
        db.execute(QStringLiteral("INSERT INTO ModelloTributi (BolBaseRif, Bol32Articolo, Bol47Tributo1, "
                                  "Bol47TotaleImporto) VALUES (?, ?, 'A00', '1.50')"),
                   {chiave, n});
        db.execute(QStringLiteral("INSERT INTO ModelloDocAll (BolBaseRif, BolBaseArt, BolDocNum, BolDocCod1) "
                                  "VALUES (?, ?, 1, 'N380')"),
                   {chiave, n});
    }
    return chiave;
}

// One cycle: both windows opened on the model and closed.
void Ciclo(qint32 chiave, banco::Memoria* aperta = nullptr)
{
    model::ModelloAperto aperto;
    aperto.modello.ChiaveModello = chiave;
    aperto.ModelloCumulativo = QStringLiteral("N");
    {
        editor::FexTesta testata(aperto);
        testata.Load();
        testata.Show();
        forms::DoEvents();
        aperto.StatoModello = 2;
        aperto.ArticoloCorrente = 1;
        aperto.NumeroArticoli = 40;
        aperto.CampoArticolo = 1;
        {
            editor::FexCorpo articoli(aperto);
            articoli.Load();
            articoli.Show();
            forms::DoEvents();
            if (aperta)
                *aperta = banco::MemoriaProcesso();
            articoli.Unload();
        }
        testata.Unload();
    }
    forms::DoEvents();
}

} // namespace

int main(int argc, char** argv)
{
    banco::SenzaSchermo();
    QApplication app(argc, argv);
    const int cicli = argc > 1 ? std::max(40, atoi(argv[1])) : 400;
    banco::SempreNo no;
    forms::setMsgBoxResponder(&no);
    forms::test::ModalDriver documenti{QStringLiteral("GesNctsA"), [](forms::Form& f) { f.Unload(); }};

    QTemporaryDir dir;
    const QString cartella = dir.path() + QStringLiteral("/dati/");
    const banco::Memoria vuota = banco::MemoriaProcesso();
    if (!shared::CreaDitta(cartella, true, QStringLiteral("01")).riuscito) {
        std::fprintf(stderr, "company not created\n");
        return 2;
    }
    const qint32 chiave = Modello(cartella);

    banco::Memoria aperta;
    Ciclo(chiave, &aperta);
    const banco::Memoria prima = banco::MemoriaProcesso();
    banco::Memoria decimo, meta;
    size_t heap10 = 0, heapMeta = 0;
    for (int c = 2; c <= cicli; ++c) {
        Ciclo(chiave);
        if (c == 10 || c == cicli / 2) {
            (c == 10 ? decimo : meta) = banco::MemoriaProcesso();
            (c == 10 ? heap10 : heapMeta) = mallinfo2().uordblks;
        }
    }
    const banco::Memoria ultimo = banco::MemoriaProcesso();
    const size_t heapUltimo = mallinfo2().uordblks;
    // The same cycles again without Qt's pixmap cache.
    QPixmapCache::setCacheLimit(0);
    Ciclo(chiave);
    const banco::Memoria senzaCache = banco::MemoriaProcesso();
    const size_t heapSenza = mallinfo2().uordblks;
    for (int c = 2; c <= cicli; ++c)
        Ciclo(chiave);
    const banco::Memoria senzaCacheFine = banco::MemoriaProcesso();
    const size_t heapSenzaFine = mallinfo2().uordblks;
    forms::setMsgBoxResponder(nullptr);

    const long riempimento = meta.attuale - decimo.attuale;
    const long crescita = ultimo.attuale - meta.attuale;
    const double perCiclo = double(crescita) / (cicli - cicli / 2);
    std::printf("| Measure | KiB |\n|---|---:|\n");
    std::printf("| Resident before the company is opened | %ld |\n", vuota.attuale);
    std::printf("| Resident with the header and articles windows open on 40 articles (first cycle) | %ld |\n",
                aperta.attuale);
    std::printf("| Peak resident (VmHWM) up to the windows open, first cycle | %ld |\n", aperta.picco);
    std::printf("| Peak resident (VmHWM) over the whole run | %ld |\n", ultimo.picco);
    std::printf("| Resident after cycle 1 | %ld |\n", prima.attuale);
    std::printf("| Resident after cycle 10 | %ld |\n", decimo.attuale);
    std::printf("| Resident after cycle %d | %ld |\n", cicli / 2, meta.attuale);
    std::printf("| Resident after cycle %d | %ld |\n", cicli, ultimo.attuale);
    std::printf("| Growth from cycle 10 to %d (caches filling) | %ld |\n", cicli / 2, riempimento);
    std::printf("| Growth from cycle %d to %d | %ld |\n", cicli / 2, cicli, crescita);
    std::printf("| Resident growth a cycle, second half (judged: target 8) | %.1f |\n", perCiclo);
    const long crescitaSenza = senzaCacheFine.attuale - senzaCache.attuale;
    const double perCicloSenza = double(crescitaSenza) / (cicli - 1);
    std::printf("| Without Qt's pixmap cache: resident after its first cycle | %ld |\n", senzaCache.attuale);
    std::printf("| Without Qt's pixmap cache: resident after %d cycles | %ld |\n", cicli, senzaCacheFine.attuale);
    std::printf("| Without Qt's pixmap cache: resident growth a cycle (judged: target 1) | %.1f |\n", perCicloSenza);
    std::printf("| Heap in use (malloc) after cycle 10, %d, %d | %zu, %zu, %zu |\n", cicli / 2, cicli, heap10 / 1024,
                heapMeta / 1024, heapUltimo / 1024);
    std::printf("| Heap in use a cycle, second half (not judged) | %.1f |\n",
                (double(heapUltimo) - double(heapMeta)) / 1024 / (cicli - cicli / 2));
    std::printf("| Without Qt's pixmap cache: heap in use a cycle (not judged) | %.1f |\n",
                (double(heapSenzaFine) - double(heapSenza)) / 1024 / (cicli - 1));
    return perCiclo > 8 || perCicloSenza > 1 ? 1 : 0;
}
