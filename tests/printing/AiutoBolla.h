#pragma once
// A declaration seeded in the demo company, printed by the sheets and read back from the print
// file by line and column.
#include "Aiuto.h"

#include "model/Articolo.h"
#include "model/Piede.h"
#include "model/Testata.h"
#include "printing/Complementari.h"
#include "printing/FoglioBase.h"
#include "printing/PrintBol.h"
#include "shared/servizi/Orologio.h"

#include <QStringList>

#include <ostream>

namespace aiutobolla {

// Lines of a print file, without CR LF, as text (Windows-1252 read back: only ASCII is seeded).
inline QStringList LineeFile(const QString& percorso)
{
    if (percorso.isEmpty())
        return {}; // no print file made
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList r = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    if (!r.isEmpty() && r.last().isEmpty())
        r.removeLast();
    return r;
}

// Columns `da` to `a` of a line printed after a margin of `margine` blanks (blank-padded).
inline QString Colonne(const QString& riga, int da, int a, int margine = 7)
{
    return riga.mid(margine + da - 1, a - da + 1).leftJustified(a - da + 1, QLatin1Char(' '));
}

class ConBolla : public aiutostampa::ConStampa {
protected:
    void SetUp() override
    {
        ConStampa::SetUp();
        shared::FissaOggi(QDate(2012, 3, 5));
        shared::avvio.CodiceDichiarante = QStringLiteral("STANDARD");
        model::ApriTabTestata(aperto.tabelle);
        model::ApriTabPiede(aperto.tabelle);
        aperto.modello.ChiaveModello = 0;
        ASSERT_EQ(model::CreaModello(aperto.modello, aperto.tabelle), 0);
        chiave = aperto.modello.ChiaveModello;
        aperto.tabelle = {};
        aperto.modello = {};
        Testata({{"Bol05Articoli", 1}});
    }

    dao::Database& Db() { return *shared::avvio.DbDogana; }

    // Sets columns of a row of `tabella` whose `chiaveColonna` is the declaration's key.
    void Aggiorna(const QString& tabella, const QString& chiaveColonna, const QVariantMap& colonne,
                  const QString& altro = QString(), const QVariant& valoreAltro = QVariant())
    {
        QStringList assegna;
        QVariantList valori;
        for (auto it = colonne.begin(); it != colonne.end(); ++it) {
            assegna << it.key() + QStringLiteral(" = ?");
            valori << it.value();
        }
        valori << chiave;
        QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(tabella, assegna.join(','), chiaveColonna);
        if (!altro.isEmpty()) {
            sql += QStringLiteral(" AND ") + altro + QStringLiteral(" = ?");
            valori << valoreAltro;
        }
        Db().execute(sql, valori);
    }
    void Testata(const QVariantMap& c) { Aggiorna(QStringLiteral("Modellobase"), QStringLiteral("BolKey"), c); }
    void Piede(const QVariantMap& c) { Aggiorna(QStringLiteral("ModelloPiede"), QStringLiteral("BolBaseRif"), c); }

    // Adds article `n` (and its duty row) with the given columns.
    void Inserisci(const QString& tabella, int n, const QVariantMap& colonne)
    {
        QStringList nomi{QStringLiteral("BolBaseRif"), QStringLiteral("Bol32Articolo")};
        QStringList segni{QStringLiteral("?"), QStringLiteral("?")};
        QVariantList valori{chiave, n};
        for (auto it = colonne.begin(); it != colonne.end(); ++it) {
            nomi << it.key();
            segni << QStringLiteral("?");
            valori << it.value();
        }
        Db().execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabella, nomi.join(','), segni.join(',')),
                     valori);
    }
    void Articolo(int n, const QVariantMap& c = {}) { Inserisci(QStringLiteral("ModelloArticoli"), n, c); }
    void Tributi(int n, const QVariantMap& c) { Inserisci(QStringLiteral("ModelloTributi"), n, c); }
    // `n` articles with a description each, and the header's count.
    void Articoli(int n)
    {
        for (int i = 1; i <= n; ++i)
            Articolo(i, {{"Bol31Descrizione1", QStringLiteral("ARTICOLO %1").arg(i)}, {"Bol35Lordo", i * 10}});
        Testata({{"Bol05Articoli", n}});
    }

    // The declaration in hand as the header window leaves it: tables open, RsTestata on the row,
    // the header read.
    void Posiziona()
    {
        model::ApriTabTestata(aperto.tabelle);
        model::ApriTabPiede(aperto.tabelle);
        auto& rs = *aperto.tabelle.RsTestata;
        rs.seek(QStringLiteral("="), chiave);
        ASSERT_FALSE(rs.noMatch());
        aperto.modello.ChiaveModello = chiave;
        model::LeggiTestata(aperto.modello, aperto.tabelle);
        auto& piede = *aperto.tabelle.RsPiede;
        piede.seek(QStringLiteral("="), chiave);
        if (!piede.noMatch())
            model::LeggiPiede(aperto.modello, aperto.tabelle);
    }
    // The sheet tables the dialog opens.
    void ApriTabelleStampa()
    {
        model::ApriTabArticoli(aperto.tabelle);
        model::ApriTabTributi(aperto.tabelle);
        model::ApriTabDocAll(aperto.tabelle);
    }

    // A sheet printed in view mode (the "~" marks kept, no printer) and its file's lines.
    QStringList StampaBase(const QString& modo = QStringLiteral("V"))
    {
        Posiziona();
        ApriTabelleStampa();
        lavoro.ModoStampa = modo;
        printing::StampaModelloBase(lavoro);
        return LineeFile(lavoro.FileStampa);
    }
    QStringList StampaComplementari(const QString& modo = QStringLiteral("V"))
    {
        Posiziona();
        ApriTabelleStampa();
        lavoro.ModoStampa = modo;
        printing::StampaComplementari(lavoro);
        return LineeFile(lavoro.FileStampa);
    }

    // Base sheet: line `n` of the header lines, of the article block (1 to 13) and below it.
    static constexpr int kBlocco = 27; // the empty row of the article block
    static constexpr int kPiede = 40;  // the last line of the article block
    static QString Testa(const QStringList& l, int n) { return l.value(n - 1); }
    static QString RigaArt(const QStringList& l, int n) { return l.value(kBlocco + n - 1); }
    static QString Sotto(const QStringList& l, int n) { return l.value(kPiede + n - 1); }

    qint32 chiave = 0;
};

} // namespace aiutobolla
