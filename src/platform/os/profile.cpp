#include "platform/os/profile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <optional>
#include <vector>

namespace os {

namespace {

// One line of the file: its bytes without the line break, and the break itself ("", "\n", "\r\n").
struct Riga {
    QByteArray testo;
    QByteArray fine;
};

std::vector<Riga> spezza(const QByteArray& dati)
{
    std::vector<Riga> righe;
    qsizetype inizio = 0;
    while (inizio < dati.size()) {
        qsizetype nl = dati.indexOf('\n', inizio);
        Riga r;
        if (nl < 0) {
            r.testo = dati.mid(inizio);
            inizio = dati.size();
        } else {
            qsizetype fineTesto = nl;
            if (fineTesto > inizio && dati.at(fineTesto - 1) == '\r')
                --fineTesto;
            r.testo = dati.mid(inizio, fineTesto - inizio);
            r.fine = dati.mid(fineTesto, nl + 1 - fineTesto);
            inizio = nl + 1;
        }
        righe.push_back(r);
    }
    if (!righe.empty() && righe.front().testo.startsWith("\xEF\xBB\xBF"))
        righe.front().testo.remove(0, 3); // a UTF-8 mark is not part of the first line's text
    return righe;
}

// Text of a piece of a line: UTF-8 when valid, otherwise Latin-1.
QString decodifica(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString testo = utf8.decode(bytes);
    if (!utf8.hasError())
        return testo;
    return QString::fromLatin1(bytes);
}

bool stessoNome(const QByteArray& bytes, const QString& nome)
{
    return decodifica(bytes.trimmed()).compare(nome.trimmed(), Qt::CaseInsensitive) == 0;
}

// Name of a section header line, or nothing for other lines.
std::optional<QByteArray> sezioneDi(const QByteArray& testo)
{
    const QByteArray t = testo.trimmed();
    if (!t.startsWith('['))
        return std::nullopt;
    qsizetype chiusa = t.indexOf(']');
    return t.mid(1, chiusa < 0 ? -1 : chiusa - 1);
}

bool commento(const QByteArray& testo)
{
    const QByteArray t = testo.trimmed();
    return t.startsWith(';') || t.startsWith('#');
}

// Index of the line holding `key` in `section`, and the range of the section's lines.
struct Posizione {
    int sezione = -1; // header line of the section
    int ultima = -1;  // last line of the section that is not blank
    int chiave = -1;  // line of the key
};

Posizione cerca(const std::vector<Riga>& righe, const QString& section, const QString& key)
{
    Posizione p;
    bool dentro = false;
    for (int i = 0; i < int(righe.size()); ++i) {
        const QByteArray& testo = righe[size_t(i)].testo;
        if (auto nome = sezioneDi(testo)) {
            if (dentro)
                break; // the first section of the name is the one that counts
            if (stessoNome(*nome, section)) {
                dentro = true;
                p.sezione = p.ultima = i;
            }
            continue;
        }
        if (!dentro)
            continue;
        if (!testo.trimmed().isEmpty())
            p.ultima = i;
        if (p.chiave >= 0 || commento(testo))
            continue;
        qsizetype uguale = testo.indexOf('=');
        if (uguale >= 0 && stessoNome(testo.left(uguale), key))
            p.chiave = i;
    }
    return p;
}

QByteArray leggiFile(const QString& file, bool* esiste)
{
    QFile f(file);
    *esiste = f.exists();
    if (!*esiste || !f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

} // namespace

QString readProfileString(const QString& file, const QString& section, const QString& key)
{
    bool esiste = false;
    const QByteArray dati = leggiFile(file, &esiste);
    const std::vector<Riga> righe = spezza(dati);
    const Posizione p = cerca(righe, section, key);
    if (p.chiave < 0)
        return QString();
    const QByteArray& testo = righe[size_t(p.chiave)].testo;
    QString valore = decodifica(testo.mid(testo.indexOf('=') + 1)).trimmed();
    if (valore.size() >= 2) {
        const QChar primo = valore.front();
        if ((primo == QLatin1Char('"') || primo == QLatin1Char('\'')) && valore.back() == primo)
            valore = valore.mid(1, valore.size() - 2);
    }
    return valore.left(maxProfileValue);
}

bool writeProfileString(const QString& file, const QString& section, const QString& key, const QString& value)
{
    bool esiste = false;
    const QByteArray dati = leggiFile(file, &esiste);
    if (esiste && dati.isEmpty()) {
        QFile prova(file);
        if (!prova.open(QIODevice::ReadOnly))
            return false; // unreadable: never replace what we could not read
    }
    std::vector<Riga> righe = spezza(dati);
    const bool bom = dati.startsWith("\xEF\xBB\xBF");

    QByteArray aCapo = "\n";
    if (!righe.empty() && righe.front().fine == "\r\n")
        aCapo = "\r\n";

    QString pulito = value;
    pulito.replace(QLatin1String("\r\n"), QLatin1String(" "));
    pulito.replace(QLatin1Char('\r'), QLatin1Char(' '));
    pulito.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QByteArray valore = pulito.toUtf8();

    const Posizione p = cerca(righe, section, key);
    if (p.chiave >= 0) {
        Riga& r = righe[size_t(p.chiave)];
        r.testo = r.testo.left(r.testo.indexOf('=') + 1) + valore;
    } else {
        Riga nuova{key.trimmed().toUtf8() + '=' + valore, aCapo};
        if (p.sezione >= 0) {
            Riga& prima = righe[size_t(p.ultima)];
            if (prima.fine.isEmpty())
                prima.fine = aCapo;
            righe.insert(righe.begin() + p.ultima + 1, nuova);
        } else {
            if (!righe.empty() && righe.back().fine.isEmpty())
                righe.back().fine = aCapo;
            righe.push_back(Riga{'[' + section.trimmed().toUtf8() + ']', aCapo});
            righe.push_back(nuova);
        }
    }

    QByteArray uscita;
    if (bom)
        uscita += "\xEF\xBB\xBF";
    for (const Riga& r : righe)
        uscita += r.testo + r.fine;

    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(uscita) != uscita.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

} // namespace os
