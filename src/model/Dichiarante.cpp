#include "model/Dichiarante.h"

#include "model/dati/Colonne.h"
#include "model/Modello.h"

#include "shared/accesso/DbAccess.h"
#include "shared/servizi/File.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/Ini.h"
#include "shared/accesso/Nazioni.h"
#include "shared/servizi/StatoAvvio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace model {

using namespace campi;

namespace {

// The company's data folder: the folder of dogana.mdb, ending with "/".
QString CartellaDitta()
{
    const shared::Avvio& av = shared::avvio;
    QString file = av.DbDogana ? av.DbDogana->path() : av.PercorsoDogana;
    QString cartella = file.isEmpty() ? av.CartellaDati : QFileInfo(file).absolutePath();
    if (cartella.isEmpty())
        cartella = QDir::currentPath();
    if (!cartella.endsWith(QLatin1Char('/')))
        cartella += QLatin1Char('/');
    return cartella;
}

// The EDI user's description as one folder name: no separators, never "." or "..".
QString NomeCartellaUtente(const QString& descrizione)
{
    QString nome = Trim(descrizione);
    nome.replace(QLatin1Char('/'), QLatin1Char('_'));
    nome.replace(QLatin1Char('\\'), QLatin1Char('_'));
    if (nome == QLatin1String(".") || nome == QLatin1String(".."))
        nome.fill(QLatin1Char('_'));
    return nome;
}

} // namespace

shared::Errore LeggiDichiarante(Modello& m)
{
    RecordDichiarante& d = m.Dichiarante;
    RecordTestata& t = m.Testata;
    shared::Avvio& av = shared::avvio;

    d.DicNome = QString("");
    d.DicAWB = QString("");
    m.UtenteEdi = QString("");
    t.BolSeriePS = QString("");
    d.CmpTesta.pulisci();
    d.CmpCorpo.pulisci();
    d.CmpPiede.pulisci();
    d.DicUtenteDes.pulisci();
    t.Bol07Autorizzazione.pulisci();
    m.MeccanograficoPS.pulisci();

    std::unique_ptr<dao::Recordset> rs;
    try {
        if (!av.DbDogana)
            throw dao::Error(dao::errObjectClosed, QStringLiteral("Database dei modelli non aperto."));
        rs = av.DbDogana->openTable(QStringLiteral("TabellaModelli"));
    } catch (const dao::Error& e) {
        return {e.number(), e.description(), shared::AvvisoEsclamativo | shared::AvvisoSoloOK,
                QStringLiteral("ERRORE IN APERTURA TABELLA MODELLI")};
    }

    shared::Errore serie;

    rs->setIndex(QStringLiteral("primaria"));
    rs->seek(QStringLiteral("="), QVariantList{av.TipoImEx, av.CodiceDichiarante});
    if (rs->noMatch()) {
        av.CodiceDichiarante = QString("");
    } else {
        av.CodiceDichiarante = TestoDi(ValoreONull(*rs, "DicCodice"));
        d.DicNome = TestoDi(ValoreONull(*rs, "DicNome"));
        d.DicAWB = shared::NullStr(ValoreONull(*rs, "DicAWB"));
        d.CmpTesta = shared::NullStr(ValoreONull(*rs, "CmpTesta"));
        d.CmpCorpo = shared::NullStr(ValoreONull(*rs, "CmpCorpo"));
        d.CmpPiede = shared::NullStr(ValoreONull(*rs, "CmpPiede"));
        t.BolSeriePS = shared::NullStr(ValoreONull(*rs, "DicSerieSemplificata"));
        serie = LeggiSeriePS(m, t.BolSeriePS);
        t.Bol07Autorizzazione = shared::NullStr(ValoreONull(*rs, "DicAutorizzazione"));
        const QString utente = shared::NullNum(ValoreONull(*rs, "DicUtenteCod"));
        double codice = 0;
        m.UtenteEdi =
            NumeroDi(QVariant(utente), codice) && codice != 0 ? shared::ZeriSinistra(Trim(utente), 6) : QString("");
        d.DicUtenteDes = shared::NullStr(ValoreONull(*rs, "DicUtenteDes"));
    }
    rs->close();
    serieLetta.BolSeriePS = t.BolSeriePS;

    CreaCartellaDichiarante(m);
    return serie;
}

namespace {

// The catalogue table on its key, for the selection strings.
std::unique_ptr<dao::Recordset> TabellaModelli()
{
    const shared::Avvio& av = shared::avvio;
    if (!av.DbDogana)
        throw dao::Error(dao::errObjectClosed, QStringLiteral("Database dei modelli non aperto."));
    auto rs = av.DbDogana->openTable(QStringLiteral("TabellaModelli"));
    rs->setIndex(QStringLiteral("primaria"));
    return rs;
}

// The strings of the row the recordset stands on, as held in memory (100 characters).
CampiModello CampiDellaRiga(dao::Recordset& rs)
{
    CampiModello c;
    c.CmpTesta = shared::NullStr(ValoreONull(rs, "CmpTesta"));
    c.CmpCorpo = shared::NullStr(ValoreONull(rs, "CmpCorpo"));
    c.CmpPiede = shared::NullStr(ValoreONull(rs, "CmpPiede"));
    c.letti = true;
    return c;
}

} // namespace

std::optional<CampiModello> LeggiCampiModello(const QString& codice)
{
    auto rs = TabellaModelli();
    rs->seek(QStringLiteral("="), QVariantList{shared::avvio.TipoImEx, RTrim(codice)});
    if (rs->noMatch())
        return std::nullopt;
    return CampiDellaRiga(*rs);
}

shared::Variazione SalvaCampiModello(const Modello& m, const QString& codice, CampiModello& letti)
{
    const RecordDichiarante& d = m.Dichiarante;
    auto rs = TabellaModelli();
    dao::Transaction transazione;
    rs->seek(QStringLiteral("="), QVariantList{shared::avvio.TipoImEx, RTrim(codice)});
    if (rs->noMatch())
        return letti.letti ? shared::Variazione::Cancellata : shared::Variazione::Nessuna;
    // Nothing read: a new entry not stored yet, and the row under its code another copy's.
    if (!letti.letti)
        return shared::Variazione::Inserita;
    // In edit the row is read again under its lock: what another copy stored since it was read.
    rs->edit();
    if (!(CampiDellaRiga(*rs) == letti)) {
        rs->cancelUpdate();
        return shared::Variazione::Modificata;
    }
    try {
        (*rs)["CmpTesta"] = d.CmpTesta.str();
        (*rs)["CmpCorpo"] = d.CmpCorpo.str();
        (*rs)["CmpPiede"] = d.CmpPiede.str();
        rs->update();
    } catch (const dao::Error&) {
        if (rs->editMode() != dao::EditMode::None)
            rs->cancelUpdate();
        throw;
    }
    transazione.commit();
    letti = {d.CmpTesta, d.CmpCorpo, d.CmpPiede, true};
    return shared::Variazione::Nessuna;
}

shared::Errore LeggiSeriePS(Modello& m, const QString& serie)
{
    try {
        m.MeccanograficoPS = shared::LeggiNumeroSeriePS(serie);
        return {};
    } catch (const dao::Error& e) {
        m.MeccanograficoPS.pulisci();
        return {e.number(), QStringLiteral("ERRORE IN APERTURA TABELLA SERIE PS")};
    }
}

namespace {

// The documents folder setting: a folder in which "%" marks the place of the EDI user's folder.
QString SchemaCartellaDocumenti()
{
    QString schema = Trim(shared::LeggiIni(shared::avvio.PercorsoIni, QLatin1String(SezioneCartellaDocumenti),
                                           QLatin1String(ChiaveCartellaDocumenti)));
    schema.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return schema;
}

} // namespace

QStringList CartelleDocumenti()
{
    const QString schema = SchemaCartellaDocumenti();
    if (schema.isEmpty())
        return {CartellaDitta() + QStringLiteral("documenti/")};
    const qsizetype segno = schema.indexOf(QLatin1Char('%'));
    QString cartella = segno >= 0 ? schema.left(segno) : schema;
    if (QDir::isRelativePath(cartella))
        cartella = CartellaDitta() + cartella;
    if (segno < 0)
        return {cartella.endsWith(QLatin1Char('/')) ? cartella : cartella + QLatin1Char('/')};
    // Every user's folder: those beginning with what stands before the "%", and that one itself
    // (the folder of a declarant with no user).
    QStringList cartelle{cartella + QLatin1Char('/')};
    const QFileInfo prima(cartella);
    const QDir sopra = cartella.endsWith(QLatin1Char('/')) ? QDir(cartella) : prima.dir();
    const QString inizio = cartella.endsWith(QLatin1Char('/')) ? QString() : prima.fileName();
    for (const QString& nome : sopra.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
        if (nome.startsWith(inizio))
            cartelle << sopra.filePath(nome) + QLatin1Char('/');
    return cartelle;
}

bool CreaCartellaDichiarante(Modello& m)
{
    const QString schema = SchemaCartellaDocumenti();
    QString cartella;
    if (schema.isEmpty()) {
        cartella = CartellaDitta() + QStringLiteral("documenti");
    } else {
        const qsizetype segno = schema.indexOf(QLatin1Char('%'));
        if (segno >= 0) {
            // The user's folder takes the place of the "%": "out/EDI_%" gives "out/EDI_<user>/".
            cartella = schema.left(segno);
            const QString utente = NomeCartellaUtente(m.Dichiarante.DicUtenteDes);
            if (!utente.isEmpty())
                cartella += utente + QLatin1Char('/');
        } else {
            cartella = schema;
        }
        if (QDir::isRelativePath(cartella))
            cartella = CartellaDitta() + cartella;
    }
    if (!cartella.endsWith(QLatin1Char('/')))
        cartella += QLatin1Char('/');
    m.CartellaDocumenti = cartella;

    if (QFileInfo(cartella).isDir())
        return true;
    // Only the last level is created: the folders above it must exist.
    return shared::CreaCartella(cartella);
}

void CancellaFileGenerato(const Modello& m, const QString& file, const QString& modoStampa,
                          const os::FileIdentity& scritto)
{
    if (file.isEmpty() || !scritto.known())
        return;
    if (!m.UtenteEdi.isEmpty() && modoStampa == QLatin1String("I"))
        return; // produced for EDI sending: kept
    // The viewer removes the "~" copy it wrote itself: a file under that name here is the user's.
    if (!FileSalvato(m, file))
        os::removeIfUnchanged(file, scritto);
}

void SegnaFileSalvato(Modello& m, const QString& file)
{
    const QString percorso = QFileInfo(file).absoluteFilePath();
    if (!m.FileSalvati.contains(percorso))
        m.FileSalvati << percorso;
}

bool FileSalvato(const Modello& m, const QString& file)
{
    if (!m.FileSalvati.contains(QFileInfo(file).absoluteFilePath()))
        return false;
    // Still the saved document: a print written over it since is a print file again.
    QFile f(file);
    return f.open(QIODevice::ReadOnly) && f.read(5) == "{\\rtf";
}

} // namespace model
