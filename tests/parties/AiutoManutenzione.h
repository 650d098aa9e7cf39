#pragma once
// The demo company for the record maintenance windows: a window shown and driven as its user
// does, its message boxes answered, a stored row read back, and a second program holding a row.
#include "parties/ManutenzioneRecord.h"
#include "platform/forms/forms.h"
#include "platform/dao/dao.h"
#include "support/Ditta.h"
#include "support/Guida.h"
#include "support/RigaTenuta.h"
#include "support/screenshot.h"

#include <QVariantMap>
#include <gtest/gtest.h>

#define EXPECT_TESTO(a, ...) EXPECT_EQ(QString(a).toStdString(), QString(__VA_ARGS__).toStdString())

namespace aiutoManutenzione {

namespace ft = forms::test;

class DittaManutenzione : public testsupport::ConDitta {
protected:
    forms::ScriptedResponder risposte;

    // The window shown (modeless) as the menu shows it: the lookup values emptied.
    void Apri(forms::Form& f)
    {
        f.Show();
        forms::DoEvents();
    }
    // Types a code in the code box and leaves it with Enter, answering `risposta` when asked.
    void Codice(parties::ManutenzioneRecord& f, const QString& codice, int risposta = 0)
    {
        testsupport::Guida g(f, &risposte);
        g.fuoco(f.Cod1);
        f.Cod1.setText(QString());
        g.digita(codice);
        if (risposta)
            g.rispondi(risposta);
        g.tasto(forms::vbKeyReturn);
    }
    // A box given the focus, its text replaced and left with `tasto`.
    void Lascia(parties::ManutenzioneRecord& f, int i, const QString& testo, int tasto = forms::vbKeyReturn)
    {
        testsupport::Guida(f, &risposte).lascia(f.Btxt[i], testo, tasto);
    }
    bool Comandi(parties::ManutenzioneRecord& f, bool conferma, bool elimina, bool annulla)
    {
        return f.Cmdv[parties::cmdvConferma].Visible() == conferma &&
               f.Cmdv[parties::cmdvElimina].Visible() == elimina && f.Cmdv[parties::cmdvAnnulla].Visible() == annulla;
    }
    // The stored row of `tabella` whose `chiave` is `codice`, field by field (empty: no row).
    static QVariantMap Riga(const std::shared_ptr<dao::Database>& db, const QString& tabella, const QString& chiave,
                            const QString& codice)
    {
        auto rs = db->openSnapshot(QStringLiteral("SELECT * FROM ") + tabella + QStringLiteral(" WHERE ") + chiave +
                                       QStringLiteral(" = ?"),
                                   {codice});
        QVariantMap r;
        if (rs->eof())
            return r;
        for (int i = 0; i < rs->fieldCount(); ++i)
            r[rs->field(i).name()] = rs->field(i).value();
        return r;
    }
    // The boxes shown since the last clear, as "title|text".
    QStringList Messaggi() const
    {
        QStringList r;
        for (const auto& b : risposte.shown())
            r << b.title + QLatin1Char('|') + b.text;
        return r;
    }
};

// Saves the window's picture as build/screenshots/NAME.png.
inline QImage Fotografa(forms::Form& f)
{
    forms::DoEvents();
    return testsupport::screenshot(f.canvas(), f.Name());
}

} // namespace aiutoManutenzione
