#include "model/DocAllegati.h"

#include "model/Campi.h"
#include "model/Modello.h"

#include "platform/forms/msgbox.h"
#include "shared/accesso/DbAccess.h"
#include "shared/servizi/programma.h"

namespace model {

using namespace campi;

void RecordDocumenti::Ridimensiona(int n)
{
    BolDocNum = quint8(n);
    BolDocCod = QVector<Testo<5>>(n + 1);
    BolDocNaz = QVector<Testo<2>>(n + 1);
    BolDocAnno = QVector<qint16>(n + 1);
    BolDocDes = QVector<Testo<20>>(n + 1);
    BolDocQta = QVector<double>(n + 1);
    BolDocUM = QVector<Testo<3>>(n + 1);
    BolDocFlgD = QVector<quint8>(n + 1);
    BolDocFlgP = QVector<quint8>(n + 1);
}

void LeggiDocAllegati(qint32 chiave, int articolo)
{
    RecordDocumenti& d = modello.DocumentiAllegati;
    d.Ridimensiona(0);
    dao::Recordset& rs = Tabella(tabelleModello.RsDocAll);
    rs.seek(QStringLiteral("="), QVariantList{chiave, articolo});
    if (rs.noMatch())
        return;
    // Null, blank and non-numeric values read as 0, as through NullNum; a count above the fifteen
    // slots reads the fifteen there are.
    const int n = int(qMin<qint64>(InteroDi(Campo(rs, "BolDocNum").value(), 0, 255), MaxDocumenti));
    d.Ridimensiona(n);
    auto testo = [&](const char* nome, int i) {
        const QByteArray c = nome + QByteArray::number(i);
        return shared::NullStr(Campo(rs, c.constData()).value());
    };
    auto numero = [&](const char* nome, int i, qint64 minimo, qint64 massimo) {
        const QByteArray c = nome + QByteArray::number(i);
        return InteroDi(Campo(rs, c.constData()).value(), minimo, massimo);
    };
    for (int i = 1; i <= n; ++i) {
        d.BolDocCod[i] = testo("BolDocCod", i);
        d.BolDocNaz[i] = testo("BolDocNaz", i);
        d.BolDocAnno[i] = qint16(numero("BolDocAnno", i, INT16_MIN, INT16_MAX));
        d.BolDocDes[i] = testo("BolDocDes", i);
        double qta = 0;
        const QByteArray c = "BolDocQta" + QByteArray::number(i);
        d.BolDocQta[i] = NumeroDi(Campo(rs, c.constData()).value(), qta) ? qta : 0;
        d.BolDocUM[i] = testo("BolDocUM", i);
        d.BolDocFlgD[i] = quint8(numero("BolDocFlgD", i, 0, 255));
        d.BolDocFlgP[i] = quint8(numero("BolDocFlgP", i, 0, 255));
    }
}

int ScriviDocAllegati()
{
    const RecordDocumenti& d = modello.DocumentiAllegati;
    int numeroErrore = 0;
    QString descrizione;
    // Every assignment is tried; the last refusal is the one reported.
    auto prova = [&](const QByteArray& nome, const QVariant& valore) {
        try {
            Scrivi(Tabella(tabelleModello.RsDocAll), nome.constData(), valore);
        } catch (const dao::Error& e) {
            numeroErrore = e.number();
            descrizione = e.description();
        }
    };
    const int n = qMin<int>(d.BolDocNum, MaxDocumenti);
    prova("BolDocNum", d.BolDocNum);
    for (int i = 1; i <= MaxDocumenti; ++i) {
        const QByteArray s = QByteArray::number(i);
        const bool usato = i <= n && i < d.BolDocCod.size();
        if (usato) {
            prova("BolDocCod" + s, d.BolDocCod[i].trimmed());
            prova("BolDocNaz" + s, d.BolDocNaz[i].trimmed());
            prova("BolDocAnno" + s, d.BolDocAnno[i]);
            prova("BolDocDes" + s, d.BolDocDes[i].trimmed());
            prova("BolDocQta" + s, d.BolDocQta[i]);
            prova("BolDocUM" + s, d.BolDocUM[i].trimmed());
            prova("BolDocFlgD" + s, d.BolDocFlgD[i]);
            prova("BolDocFlgP" + s, d.BolDocFlgP[i]);
        } else {
            const QVariant vuoto(QString(""));
            prova("BolDocCod" + s, vuoto);
            prova("BolDocNaz" + s, vuoto);
            prova("BolDocAnno" + s, 0);
            prova("BolDocDes" + s, vuoto);
            prova("BolDocQta" + s, 0.0);
            prova("BolDocUM" + s, vuoto);
            prova("BolDocFlgD" + s, vuoto);
            prova("BolDocFlgP" + s, vuoto);
        }
    }
    if (numeroErrore != 0) {
        shared::messaggi.TestoMessaggio = QStringLiteral("ERRORE NEL SALVATAGGIO DOCUMENTI ALLEGATI") + QLatin1Char('\n')
            + QString::number(numeroErrore) + QStringLiteral(": ") + descrizione;
        shared::messaggi.RispostaMsgBox = forms::MsgBox(shared::messaggi.TestoMessaggio, forms::vbOKOnly);
    }
    return numeroErrore;
}

} // namespace model
