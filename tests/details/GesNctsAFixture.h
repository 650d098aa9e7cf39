#pragma once
// The documents window opened on the demo company with an article and a header set up by the
// case; message boxes scripted, the window driven from the keyboard and the mouse.

#include "details/CkNCdoc.h"
#include "details/GesNctsA.h"
#include "model/ModelloAperto.h"
#include "platform/forms/forms.h"
#include "shared/accesso/Nazioni.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/Separatore.h"
#include "shared/servizi/Tasti.h"
#include "support/Ditta.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace prova {

namespace ft = forms::test;

struct Documento {
    QString cod, naz;
    int anno = 0;
    QString des;
    double qta = 0;
    QString um;
    int d = 0, p = 0;
};

class DocumentiFinestra : public testsupport::ConDitta {
protected:
    forms::ScriptedResponder risposte;
    // The model whose records the window edits.
    model::ModelloAperto aperto;

    // The program state starts anew for each case; the decimal separator is fixed by the case.
    void SetUp() override { shared::ImpostaSeparatoreDecimale(QStringLiteral(".")); }
    void TearDown() override { shared::ImpostaSeparatoreDecimale(QString()); }

    void Documenti(const std::vector<Documento>& righe)
    {
        auto& d = aperto.modello.DocumentiAllegati;
        d.Ridimensiona(int(righe.size()));
        for (int i = 1; i <= int(righe.size()); ++i) {
            const Documento& r = righe[i - 1];
            d.BolDocCod[i] = r.cod;
            d.BolDocNaz[i] = r.naz;
            d.BolDocAnno[i] = qint16(r.anno);
            d.BolDocDes[i] = r.des;
            d.BolDocQta[i] = r.qta;
            d.BolDocUM[i] = r.um;
            d.BolDocFlgD[i] = quint8(r.d);
            d.BolDocFlgP[i] = quint8(r.p);
        }
    }

    void Contenitori(const QStringList& sigle)
    {
        auto& a = aperto.modello.Articolo;
        a.BolCntNum = quint8(sigle.size());
        a.BolCntSigla = QVector<model::Testo<11>>(sigle.size() + 1);
        for (int i = 0; i < sigle.size(); ++i)
            a.BolCntSigla[i + 1] = sigle[i];
    }

    // Opens the window and runs `azione` on it; returns how many times the window ran.
    int Apri(const std::function<void(details::GesNctsA&)>& azione)
    {
        ft::ModalDriver driver(QStringLiteral("GesNctsA"), [&](forms::Form& f) {
            auto& w = static_cast<details::GesNctsA&>(f);
            azione(w);
            if (w.Loaded())
                w.Unload();
        });
        details::MostraDocumenti(aperto.modello, 300, 8000);
        return driver.runs();
    }

    static void Conferma(details::GesNctsA& w) { ft::click(w.Cmdv[0]); }
    // A click in the box, its text selected, then the typing.
    static void Scrivi(forms::TextBox& box, const QString& testo)
    {
        ft::click(box);
        box.setSelStart(0);
        box.setSelLength(100);
        ft::typeText(testo);
    }
    static forms::Control* Fuoco(details::GesNctsA& w)
    {
        forms::DoEvents();
        return w.ActiveControl();
    }
    static QStringList Testi(const forms::ScriptedResponder& r)
    {
        QStringList t;
        for (const auto& b : r.shown())
            t << b.text;
        return t;
    }
};

inline QImage Salva(QWidget* w, const QString& nome) { return testsupport::screenshot(w, nome); }

} // namespace prova
