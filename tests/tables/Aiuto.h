#pragma once
// The demo company with scripted message boxes, for the code-table windows: the key box typed
// and left, rows read back, and the window's picture.
#include "platform/forms/forms.h"
#include "shared/accesso/Ricerca.h"
#include "shared/finestre/EditorRecord.h"
#include "shared/servizi/StatoAvvio.h"
#include "support/Ditta.h"
#include "support/Guida.h"
#include "support/screenshot.h"

#include <gtest/gtest.h>

#define EXPECT_TESTO(a, ...) EXPECT_EQ(QString(a).toStdString(), QString(__VA_ARGS__).toStdString())

namespace aiutoTabelle {

namespace ft = forms::test;

inline void ApriFinestra(forms::Form& f)
{
    f.Show();
    forms::DoEvents();
}

// The key box typed over and left with `tasto`, answering `risposta` when asked.
inline void DigitaCodice(shared::EditorRecord& f, forms::ScriptedResponder& risposte, const QString& codice,
                         int risposta, int tasto)
{
    testsupport::Guida g(f, &risposte);
    if (risposta)
        g.rispondi(risposta);
    g.casella(f.Cod1, codice);
    g.tasto(tasto);
}

// The window's table made unreadable once the window is open (renamed by another program), then
// `codice` typed into the key box: the table's own message once, no insertion offered, the focus
// back on the key box in browse mode.
inline void CodiceSuTabellaIlleggibile(shared::EditorRecord& f, forms::ScriptedResponder& risposte,
                                       const QString& codice, const QString& titolo)
{
    const auto& p = f.parametri();
    auto& db = p.archivio == shared::ArchivioRecord::Dogana     ? *shared::avvio.DbDogana
               : p.archivio == shared::ArchivioRecord::Completo ? *shared::avvio.DbCompleto
                                                                : *shared::avvio.DbTabdog;
    const QString caption = f.Caption();
    db.execute(QStringLiteral("ALTER TABLE %1 RENAME TO Altrove").arg(p.tabella));
    risposte.clear();
    DigitaCodice(f, risposte, codice, forms::vbYes, forms::vbKeyTab);
    db.execute(QStringLiteral("ALTER TABLE Altrove RENAME TO %1").arg(p.tabella));
    ASSERT_EQ(risposte.shown().size(), 1u) << risposte.last().text.toStdString();
    EXPECT_TESTO(risposte.last().title, titolo);
    EXPECT_EQ(risposte.last().buttons, forms::vbOKOnly + forms::vbCritical);
    EXPECT_EQ(f.ActiveControl(), &f.Cod1);
    EXPECT_TRUE(f.Cod1.Enabled());
    EXPECT_TESTO(f.Caption(), caption);
}

// One field, as text, of the row of `tabella` in the customs tables whose CODICE is `codice`
// ("<nessuna riga>" when there is none).
inline QString CampoCodice(const QString& tabella, const QString& codice, const char* campo)
{
    auto rs = shared::avvio.DbTabdog->openSnapshot(
        QStringLiteral("SELECT %1 FROM %2 WHERE CODICE = ?").arg(QString::fromLatin1(campo), tabella), {codice});
    return rs->eof() ? QStringLiteral("<nessuna riga>") : rs->field(0).text();
}

class DittaTabelle : public testsupport::ConDitta {
protected:
    forms::ScriptedResponder risposte;

    void Apri(forms::Form& f) { ApriFinestra(f); }
    void Codice(shared::EditorRecord& f, const QString& codice, int risposta = 0, int tasto = forms::vbKeyTab)
    {
        DigitaCodice(f, risposte, codice, risposta, tasto);
    }
    // One row of a table, its fields by name ("<nessuna riga>" in every field when missing).
    QVariantMap Riga(const std::shared_ptr<dao::Database>& db, const QString& sql, const QVariantList& parametri)
    {
        auto rs = db->openSnapshot(sql, parametri);
        QVariantMap r;
        if (rs->eof())
            return r;
        for (int i = 0; i < rs->fieldCount(); ++i)
            r[rs->field(i).name()] = rs->field(i).value();
        return r;
    }
    int Righe(const std::shared_ptr<dao::Database>& db, const QString& tabella)
    {
        return db->openSnapshot(QStringLiteral("SELECT * FROM ") + tabella)->recordCount();
    }
    static QString Visibili(shared::EditorRecord& f)
    {
        QString v;
        for (int i : {0, 1, 2, 3})
            v += f.Cmdv[i].Visible() ? QString::number(i) : QStringLiteral("-");
        return v + (f.Muoviti[0].Visible() ? "+" : "") + (f.Muoviti[1].Visible() ? "<" : "");
    }
};

inline QImage Fotografa(forms::Form& f) { return testsupport::screenshot(f.canvas(), f.Name()); }

} // namespace aiutoTabelle
