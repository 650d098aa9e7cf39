#!/usr/bin/env python3
"""The declaration search's first screen, End (pressed at once, while the count runs, and after the
count) and a page read past the rows held, timed from outside the program on a real display, in
each state of the search's indexes a company's opening can leave: every index;
without Modellobase.SeriePSBloccoChiave; without Modellobase.DataPSBloccoChiave; without the four
block indexes; without any of the search's indexes (the making given up after 30 s while another
program holds the file: this script holds it through the opening, then lets it go).

The program (build/sarvelex on a demo company whose dogana.mdb is a copy of FILE) runs on an Xvfb
of its own at 1024x768x24 with openbox, all pinned to --cpu (this clock too); the search window is
maximised (the screen of 1024x768, as bench_search's) and searches series PS with a year of
register dates. Each turn: End; from its rows ESTRAI, timed up to its first screen (the first read
of the list's area changed, neither the empty list nor a read's notice), then SELEZIONA and End at
once, timed up to its last paint while the count still runs; the search again (its count waited
for); pages on from its first screens until one reads rows past those held. Each key (End) or
click (a page: the list's keys
are the window's commands, so the list is paged on its scroll bar, under the handle) goes to the X
server through XTest, and the clock starts just before it is sent. The paint is seen through the
DAMAGE extension on the search window: after each damage of the list's area the area is read back
(GetImage) and compared with the last read; the clock stops at the reply of the last read that found
the area changed, once the area has had no damage for --quiet seconds (that wait not counted) and
shows no notice of a read at work (a read that outlasts its wait paints its notice, then nothing
until its rows: the quiet alone would end the clock inside the read, and the next key, sent while
it reads, would be dropped with the read's keys, as the program does by design). The
list's first damage after the key is printed too: the program's own work before its paint. A key
after which the area never changes is no paint: the run stops with exit status 2, and so it does
when End pressed again at the list's end (which changes nothing) is seen as a paint. A page is past
the rows held when the scroll bar's handle got shorter: rows were read.

Usage: python3 bench/tasti_display.py FILE [--keys N] [--cpu 4,5 | --cpu 0-5] [--display N] [--build build]
                                       [--screens DIR]
  FILE  a company's dogana.mdb holding the declarations (`bench_search 1 3000000 riusa FILE
        prepara` makes one); copied into a folder under --work (as much free space is needed, the
        copy removed at the end); FILE itself is only read.
Needs Xvfb, openbox, taskset, the sqlite3 shell and python3-xlib. With --screens, the screen is also
kept when the run cannot measure (its last state, for the cause).
Exit status 0 when every End (either) and every page past the rows held took less than 100 ms, 1
when one did not, 2 when it could not measure (a --cpu that names no cores as taskset takes them
too). The first screens are shown beside them.
"""
import argparse
import configparser
import os
import re
import select
import shutil
import sqlite3
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import zlib

try:
    from Xlib import X, XK
    from Xlib import display as xdisplay
    from Xlib.error import DisplayConnectionError, XError
    from Xlib.ext import damage, xtest
    from Xlib.protocol import event as xevent
except ImportError:
    # The system's package serves the system's interpreter (another python3 may come first).
    if os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3") and os.path.exists("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    print("tasti_display: python3-xlib is missing (apt-get install python3-xlib)", file=sys.stderr)
    sys.exit(2)

LIMITE_MS = 100.0
TWIP = 15  # twips a pixel
# The list's top in the search window (GridRic), the status bar's height below it, panel 1 ("Tot.
# bolle= N") at the status bar's left.
CIMA_LISTA = 1710 // TWIP
BARRA_STATO = 24
PANNELLO_1 = 2400 // TWIP
# The boxes clicked (left, top, width, height in twips): the register series and the first date box.
REGISTRO = (1245, 1395, 1230, 315)
GIORNO_DA = (6390, 1395, 375, 315)
BLOCCHI = ["Modellobase.PivaBloccoChiave", "Modellobase.SeriePSBloccoChiave", "Modellobase.NumeroPSBloccoChiave",
           "Modellobase.DataPSBloccoChiave"]
RICERCHE = {"2024": ('series "PS" + register dates 2024', "PS", "2024"),
            "2015": ('series "PS" + register dates 2015', "PS", "2015")}


# The notice over the window while a read outlasts its wait ("Ricerca in corso..."): its background
# (255, 255, 200), in the image's bytes (blue, green, red, pad), a run of pixels of it.
AVVISO = re.compile(rb"(?=(?:\xc8\xff\xff.){16})", re.S)
LETTURA_MAX = 600.0


def avviso(immagine):
    """True when the read's notice is in the image (a run of its pixels on pixel boundaries)."""
    return any(m.start() % 4 == 0 for m in AVVISO.finditer(immagine))


class NonMisura(Exception):
    """The run cannot measure: exit status 2."""


def attendi(condizione, secondi, cosa, passo=0.05):
    fine = time.monotonic() + secondi
    while time.monotonic() < fine:
        r = condizione()
        if r:
            return r
        time.sleep(passo)
    raise NonMisura("%s: not within %d s" % (cosa, secondi))


def indici_della_ricerca(sorgente):
    """The search's indexes (name, definition) as the program makes them at a company's opening."""
    with open(sorgente, encoding="utf-8") as f:
        testo = f.read()
    inizio = testo.find("kIndici[] = {")
    corpo = testo[inizio:testo.find("};", inizio)]
    indici = re.findall(r'\{"((?:Modellobase|ModelloArticoli|BollaEsito)\.\w+)",\s*"([^"]+)"\}', corpo)
    if inizio < 0 or len(indici) < 20 or not set(BLOCCHI) <= {n for n, _ in indici}:
        raise NonMisura("the search's indexes not found in " + sorgente)
    return indici


def presenti(file):
    c = sqlite3.connect("file:%s?mode=ro" % file, uri=True)
    try:
        return {r[0] for r in c.execute("SELECT name FROM sqlite_master WHERE type = 'index'")}
    finally:
        c.close()


def dentro(r, area):
    """Whether rectangle r meets the area (both x, y, width, height)."""
    return r[0] < area[0] + area[2] and r[0] + r[2] > area[0] and r[1] < area[1] + area[3] and r[1] + r[3] > area[1]


class Schermo:
    """The X server: keys and clicks through XTest, the search window's damage and its pixels."""

    def __init__(self, numero):
        self.d = xdisplay.Display(":%s" % numero)
        if not self.d.has_extension("DAMAGE") or not self.d.has_extension("XTEST"):
            raise NonMisura("the X server has no DAMAGE or XTEST extension")
        self.d.damage_query_version()
        self.radice = self.d.screen().root
        self.finestra = None
        self.danno = None
        self.primo = None
        self.evento = self.d.extension_event.DamageNotify

    def nomi(self):
        """Every window with a name, (window, name)."""
        out = []

        def giro(w):
            try:
                nome = w.get_full_property(self.d.intern_atom("_NET_WM_NAME"), 0)
                nome = nome.value.decode("utf-8", "replace") if nome else (w.get_wm_name() or "")
                if nome:
                    out.append((w, nome))
                for f in w.query_tree().children:
                    giro(f)
            except XError:
                pass

        giro(self.radice)
        return out

    def trova(self, testo):
        for w, nome in self.nomi():
            if testo in nome and w.get_attributes().map_state == X.IsViewable:
                return w
        return None

    def errore(self):
        """The title of a message box of error shown, or None."""
        for _, nome in self.nomi():
            if "ERRORE" in nome:
                return nome
        return None

    def guarda(self, w):
        if self.danno is not None:
            self.d.damage_destroy(self.danno)
        self.finestra = w
        self.danno = w.damage_create(damage.DamageReportRawRectangles)
        self.d.sync()

    def geometria(self):
        g = self.finestra.get_geometry()
        o = self.finestra.translate_coords(self.radice, 0, 0)
        return -o.x, -o.y, g.width, g.height

    def lista(self):
        """The list's area in the window: from its top to the status bar, the whole width."""
        _, _, w, h = self.geometria()
        return (0, CIMA_LISTA, w, h - BARRA_STATO - CIMA_LISTA)

    def righe(self):
        """The list's rows: its area without the vertical scroll bar (its handle's length follows
        the rows held)."""
        x, y, w, h = self.lista()
        return (x, y, w - 20, h)

    def leggi(self, area):
        x, y, w, h = area
        return self.finestra.get_image(x, y, w, h, X.ZPixmap, 0xFFFFFFFF).data

    def danni(self, attesa):
        """The damage rectangles of the window within `attesa` seconds (those pending at once)."""
        fine = time.perf_counter() + attesa
        out = []
        while True:
            while self.d.pending_events():
                e = self.d.next_event()
                if e.type == self.evento and self.finestra is not None and e.drawable.id == self.finestra.id:
                    out.append((e.area.x, e.area.y, e.area.width, e.area.height))
            resta = fine - time.perf_counter()
            if out or resta <= 0:
                return out
            select.select([self.d.fileno()], [], [], resta)

    def quieta(self, secondi, limite=60):
        """Waits until the list's area has had no damage for `secondi` (a box's blinking caret is
        not in it) and shows no notice of a read at work."""
        fine = time.monotonic() + limite
        while time.monotonic() < fine:
            if self.finestra is None:
                return
            quieta = not [r for r in self.danni(secondi) if dentro(r, self.lista())]
            if quieta and not avviso(self.leggi(self.lista())):
                return
        raise NonMisura("the list never stopped painting within %d s" % limite)

    def tasto(self, keysym, con=None):
        codici = [self.d.keysym_to_keycode(k) for k in ([con] if con else []) + [keysym]]
        for c in codici:
            xtest.fake_input(self.d, X.KeyPress, c)
        for c in reversed(codici):
            xtest.fake_input(self.d, X.KeyRelease, c)
        self.d.flush()

    def scrivi(self, testo, pausa=0.1):
        for ch in testo:
            self.tasto(XK.string_to_keysym(ch))
            self.d.sync()
            time.sleep(pausa)

    def punta(self, x, y):
        """The pointer to (x, y) of the window."""
        ox, oy, _, _ = self.geometria()
        xtest.fake_input(self.d, X.MotionNotify, x=ox + x, y=oy + y)
        self.d.sync()

    def clic(self):
        xtest.fake_input(self.d, X.ButtonPress, 1)
        xtest.fake_input(self.d, X.ButtonRelease, 1)
        self.d.flush()

    def massimizza(self):
        stato = self.d.intern_atom("_NET_WM_STATE")
        valori = [1, self.d.intern_atom("_NET_WM_STATE_MAXIMIZED_VERT"),
                  self.d.intern_atom("_NET_WM_STATE_MAXIMIZED_HORZ"), 1, 0]
        ev = xevent.ClientMessage(window=self.finestra, client_type=stato, data=(32, valori))
        self.radice.send_event(ev, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        self.d.sync()
        attendi(lambda: self.geometria()[2] >= 1000, 10, "the search window maximised")

    def misura(self, azione, quiete, limite=30.0, subito=False, conta=None):
        """Milliseconds from the input sent to the last change of the list's area, None when the
        area did not change; `primo` the milliseconds to its first damage (the program's work
        before its paint). With `subito` the input goes at once (no wait for a quiet area first);
        with `conta` only a change read while it holds is timed (a change after is another
        paint's), every change when none did."""
        if not subito:
            self.quieta(0.3)
        area = self.lista()
        prima = corrente = self.leggi(area)
        cambio = ultimo = primo = entro = None
        t0 = time.perf_counter()
        azione()
        while True:
            ora = time.perf_counter()
            resta = (quiete - (ora - ultimo)) if ultimo is not None else (limite - (ora - t0))
            if resta <= 0 and ultimo is not None and avviso(corrente):
                # The read's notice stands over the list: the program reads on, its rows not painted
                # yet (a key sent now would be dropped with the read's).
                if ora - t0 > LETTURA_MAX:
                    raise NonMisura("a read still at work after %d s" % LETTURA_MAX)
                resta = 0.1
            if resta <= 0:
                break
            if not [r for r in self.danni(resta) if dentro(r, area)]:
                continue
            ultimo = time.perf_counter()
            if primo is None:
                primo = ultimo
            immagine = self.leggi(area)
            letta = time.perf_counter()
            if immagine != corrente:
                corrente, cambio = immagine, letta
                if conta is not None and conta():
                    entro = letta
        if conta is not None and entro is not None:
            cambio = entro
        if cambio is None or corrente == prima:
            return None
        self.primo = (primo - t0) * 1000.0
        return (cambio - t0) * 1000.0

    def primo_schermo(self, azione, vuota, limite=30.0):
        """Milliseconds from the input sent to the first read of the list's area changed, neither
        the empty list `vuota` nor showing a notice of a read at work: the first screen of a
        search (sent at once, the area as it stood before it)."""
        area = self.lista()
        prima = self.leggi(area)
        t0 = time.perf_counter()
        azione()
        while time.perf_counter() - t0 < limite:
            if not [r for r in self.danni(limite - (time.perf_counter() - t0)) if dentro(r, area)]:
                continue
            immagine = self.leggi(area)
            letta = time.perf_counter()
            if immagine != prima and immagine != vuota and not avviso(immagine):
                return (letta - t0) * 1000.0
        return None

    def maniglia(self):
        """The list's vertical scroll bar along its middle column: the pixels of its track not
        under the handle (more when the handle gets shorter: more rows held), and a point of the
        track at its bottom, (pixels, y, x)."""
        x, y, w, h = self.lista()
        colonna = x + w - 10
        dati = self.leggi((colonna, y, 1, h))
        pixel = [bytes(dati[i:i + 3]) for i in range(0, len(dati), 4)]
        corse = []
        for p in pixel:
            if corse and corse[-1][0] == p:
                corse[-1][1] += 1
            else:
                corse.append([p, 1])
        # The track: the darkest colour of a long run (the handle and the arrows are lighter).
        lunghe = [c[0] for c in corse if c[1] >= 10]
        if not lunghe:
            raise NonMisura("the list's scroll bar not found")
        fondo = min(lunghe, key=max)
        ultimo = max(i for i, p in enumerate(pixel) if p == fondo)
        return pixel.count(fondo), y + ultimo - 3, colonna

    def foto(self, percorso):
        """The whole screen into a PNG file (no program outside this one needed)."""
        g = self.radice.get_geometry()
        dati = self.radice.get_image(0, 0, g.width, g.height, X.ZPixmap, 0xFFFFFFFF).data
        # The server's pixels are blue, green, red, pad: each row as red, green, blue, after its
        # filter byte.
        righe = bytearray()
        for y in range(g.height):
            riga = dati[y * g.width * 4:(y + 1) * g.width * 4]
            rgb = bytearray(g.width * 3)
            rgb[0::3], rgb[1::3], rgb[2::3] = riga[2::4], riga[1::4], riga[0::4]
            righe += b"\0" + rgb

        def pezzo(tipo, corpo):
            return struct.pack(">I", len(corpo)) + tipo + corpo + struct.pack(">I", zlib.crc32(tipo + corpo))

        with open(percorso, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + pezzo(b"IHDR", struct.pack(">IIBBBBB", g.width, g.height, 8, 2, 0, 0, 0)) +
                    pezzo(b"IDAT", zlib.compress(righe, 6)) + pezzo(b"IEND", b""))

    def pannello(self):
        """Panel 1's text pixels (dark on the light panel): 0 when blank."""
        _, _, w, h = self.geometria()
        dati = self.leggi((4, h - BARRA_STATO + 4, PANNELLO_1 - 8, BARRA_STATO - 8))
        return dati, sum(1 for i in range(0, len(dati), 4) if max(dati[i:i + 3]) < 96)


def estrai(s, nome, premuto=None):
    """ESTRAI, its count waited for, then SELEZIONA: the list has the keys at its first row. The
    seconds of the search and its count. `premuto`: ESTRAI and SELEZIONA already sent and ESTRAI
    seen taken (its first screen painted), ESTRAI then, panel 1 as it stood before in
    `premuto[1]`."""
    vecchio, _ = premuto[1] if premuto else s.pannello()
    inizio = premuto[0] if premuto else time.monotonic()
    # The count ended: panel 1, emptied by ESTRAI, holds "Tot. bolle=" again. A count that ends
    # in ESTRAI's own first pass never shows the panel blank, and the same search shows the same
    # total: the panel alone cannot tell that ESTRAI was taken.
    bianco = [False]
    preso = [inizio if premuto else None]

    def contata():
        dati, scuri = s.pannello()
        bianco[0] = bianco[0] or scuri == 0
        # Once ESTRAI is taken the program paints the panel blank in its next turn while it
        # counts: unchanged a second after, it was counted at once.
        return scuri > 0 and (bianco[0] or dati != vecchio or time.monotonic() - preso[0] > 1.0)

    if not premuto:
        area = s.lista()
        s.danni(0)  # the damage before the key is not ESTRAI's
        s.tasto(XK.XK_e, XK.XK_Alt_L)

        def presa():
            # The list repainted (emptied and read from its top), or the panel emptied or changed.
            if [r for r in s.danni(0.05) if dentro(r, area)]:
                return True
            dati, scuri = s.pannello()
            bianco[0] = bianco[0] or scuri == 0
            return bianco[0] or dati != vecchio

        attendi(presa, 30, nome + ": ESTRAI taken")
        preso[0] = time.monotonic()
    attendi(contata, 900, nome + ": the count")
    conteggio = time.monotonic() - inizio
    if s.errore():
        raise NonMisura("%s: %s" % (nome, s.errore()))
    s.quieta(1.0)
    if not premuto:
        s.tasto(XK.XK_x, XK.XK_Alt_L)
        s.quieta(1.0)
    return conteggio


def misura_ricerca(s, nome, registro, anno, chiavi, quiete, schermi, stato, log, vuota):
    """ESTRAI of the series and year, then `chiavi` turns: ESTRAI's first screen and End pressed
    at once, while the count runs; End after the count; pages from the top. `vuota`: the empty
    list's area."""
    s.punta((REGISTRO[0] + REGISTRO[2] // 2) // TWIP, (REGISTRO[1] + REGISTRO[3] // 2) // TWIP)
    s.clic()
    time.sleep(0.3)
    s.scrivi(registro.lower())
    s.punta((GIORNO_DA[0] + GIORNO_DA[2] // 2) // TWIP, (GIORNO_DA[1] + GIORNO_DA[3] // 2) // TWIP)
    s.clic()
    time.sleep(0.3)
    s.scrivi("0101" + anno + "3112" + anno)
    time.sleep(0.5)
    if s.errore():
        raise NonMisura("%s: the filters were refused (%s)" % (nome, s.errore()))
    # Away from the list, so that no hover paints it.
    s.punta(5, 5)
    conteggio = estrai(s, nome)
    cima = s.leggi(s.righe())
    fondo, pagine, semplici, schermi1, subito = [], [], [], [], []
    primi = {"fondo": [], "pagine": []}
    for giro in range(chiavi):
        ms = s.misura(lambda: s.tasto(XK.XK_End), quiete)
        if ms is None:
            raise NonMisura("%s: End painted nothing" % nome)
        fondo.append(ms)
        primi["fondo"].append(s.primo)
        if giro == 0:
            if schermi:
                os.makedirs(schermi, exist_ok=True)
                png = os.path.join(schermi, re.sub(r"\W+", "-", "%s %s" % (stato, nome)).strip("-") + "-end.png")
                s.foto(png)
            # End again at the list's end changes nothing: the clock must see no paint.
            if s.misura(lambda: s.tasto(XK.XK_End), quiete, limite=5.0) is not None:
                raise NonMisura("%s: End at the list's end (no change) was timed as a paint" % nome)
        # From End's rows: ESTRAI's first screen, then End pressed at once, while the count runs:
        # End timed up to its last paint before the count's end (which sizes the columns again).
        s.quieta(0.5)
        pannello = s.pannello()
        inizio = time.monotonic()
        ms = s.primo_schermo(lambda: s.tasto(XK.XK_e, XK.XK_Alt_L), vuota)
        if ms is None:
            raise NonMisura("%s: ESTRAI painted no first screen" % nome)
        schermi1.append(ms)
        contando = s.pannello()[1] == 0
        # SELEZIONA gives the list the keys (ESTRAI's access key gave them to its button), End
        # right after it: End's clock holds SELEZIONA's paint too.
        s.tasto(XK.XK_x, XK.XK_Alt_L)
        ms = s.misura(lambda: s.tasto(XK.XK_End), quiete, subito=True, conta=lambda: s.pannello()[1] == 0)
        if ms is None:
            raise NonMisura("%s: End pressed at once painted nothing" % nome)
        subito.append((ms, contando))
        estrai(s, nome, (inizio, pannello))
        # Back to the top: the search again (leaving the list after End would read back from
        # End's rows, a read that drops the keys sent meanwhile).
        estrai(s, nome)
        attendi(lambda: s.leggi(s.righe()) == cima, 60, nome + ": the list back at its first screen")
        s.quieta(0.5)
        for _ in range(20):
            # A click on the track under the handle: a page on.
            traccia, y, x = s.maniglia()
            s.punta(x, y)
            s.quieta(0.3)
            ms = s.misura(s.clic, quiete)
            if ms is None:
                raise NonMisura("%s: a page painted nothing" % nome)
            if s.maniglia()[0] > traccia:
                pagine.append(ms)  # rows read past those held
                primi["pagine"].append(s.primo)
                break
            semplici.append(ms)
        else:
            raise NonMisura("%s: 20 pages and no rows read past those held" % nome)
        s.punta(5, 5)
    log("%s: %s: count %.1f s" % (stato, nome, conteggio))
    return fondo, pagine, semplici, primi, schermi1, subito


def nuclei(testo):
    """The cores of a list as taskset takes it ("4,5", "0-5", "0-3,6"), a set of numbers."""
    out = set()
    for parte in testo.split(","):
        m = re.fullmatch(r"\s*(\d+)\s*(?:-\s*(\d+)\s*)?", parte)
        if not m or (m.group(2) is not None and int(m.group(2)) < int(m.group(1))):
            raise argparse.ArgumentTypeError("not a list of cores: %r (as 4,5 or 0-5)" % testo)
        out.update(range(int(m.group(1)), int(m.group(2) or m.group(1)) + 1))
    return out


def cifre(valori):
    if not valori:
        return "none"
    return "%.1f / %.1f / %.1f ms (%d)" % (min(valori), statistics.median(valori), max(valori), len(valori))


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("file")
    p.add_argument("--keys", type=int, default=12, help="End and pages past the rows held in each state")
    p.add_argument("--cpu", default="4,5", help="the cores of the program, the X server and the clock")
    p.add_argument("--build", default=None, help="the build folder (default: build/ of this tree)")
    p.add_argument("--program", default=None, help="the program (default: BUILD/sarvelex)")
    p.add_argument("--work", default=tempfile.gettempdir(), help="where the copy of FILE is made")
    p.add_argument("--screens", default=None, help="a folder for a screenshot after each first End")
    p.add_argument("--quiet", type=float, default=1.5, help="seconds without damage that end a paint")
    p.add_argument("--states", default="every,serie,data,blocks,none",
                   help="states of the indexes: every, serie, data, blocks, none")
    p.add_argument("--searches", default="2024,2015", help="the years of series PS searched in each state")
    p.add_argument("--display", type=int, default=None,
                   help="the X server's display number (default: the first free one, as Xvfb finds it)")
    a = p.parse_args()

    albero = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    build = a.build or os.path.join(albero, "build")
    programma = a.program or os.path.join(build, "sarvelex")
    for strumento in ("Xvfb", "openbox", "taskset", "sqlite3"):
        if not shutil.which(strumento):
            print("tasti_display: %s is missing" % strumento, file=sys.stderr)
            return 2
    for f in (programma, os.path.join(build, "sarvel_newcompany"), os.path.join(build, "jettext.so"), a.file):
        if not os.path.isfile(f):
            print("tasti_display: %s missing" % f, file=sys.stderr)
            return 2
    try:
        os.sched_setaffinity(0, nuclei(a.cpu))
    except (argparse.ArgumentTypeError, OSError) as e:
        print("tasti_display: --cpu %s: %s" % (a.cpu, e), file=sys.stderr)
        return 2
    indici = indici_della_ricerca(os.path.join(albero, "src/search/dati/LettureRicerca.cpp"))
    tutti = [n for n, _ in indici]
    definizione = dict(indici)
    stati = {"every": ("every index", set()),
             "serie": ("no Modellobase.SeriePSBloccoChiave", {"Modellobase.SeriePSBloccoChiave"}),
             "data": ("no Modellobase.DataPSBloccoChiave", {"Modellobase.DataPSBloccoChiave"}),
             "blocks": ("no block indexes", set(BLOCCHI)),
             "none": ("no search indexes", set(tutti))}
    scelti = [stati[k] for k in a.states.split(",")]
    ricerche = [RICERCHE[k] for k in a.searches.split(",")]
    if shutil.disk_usage(a.work).free < os.path.getsize(a.file) + (2 << 30):
        print("tasti_display: not enough free space in %s for a copy of %s" % (a.work, a.file), file=sys.stderr)
        return 2

    lavoro = tempfile.mkdtemp(prefix="tasti_display.", dir=a.work)
    processi = []
    esito = 0
    righe = []
    letture = []
    schermo = []  # the X server's, once connected

    def log(testo):
        print(testo, flush=True)

    try:
        ditta = os.path.join(lavoro, "ditta")
        subprocess.run([os.path.join(build, "sarvel_newcompany"), "--demo", ditta], check=True,
                       stdout=subprocess.DEVNULL)
        ini = configparser.ConfigParser()
        ini.read(os.path.join(ditta, "SarvelEx.ini"))
        dogana = os.path.join(ditta, ini["BASE"]["DITTA"], "dogana.mdb")
        catalogo = os.path.join(lavoro, "catalogo.mdb")
        shutil.move(dogana, catalogo)
        log("copying %s" % a.file)
        shutil.copyfile(a.file, dogana)
        sql = ["sqlite3", "-batch", "-cmd", ".load " + os.path.join(build, "jettext"), dogana]
        # The demo's catalogue, to open the search from (the declarations' file may have none).
        subprocess.run(sql + ["ATTACH '%s' AS c; INSERT INTO TabellaModelli SELECT * FROM c.TabellaModelli"
                              " WHERE NOT EXISTS (SELECT 1 FROM main.TabellaModelli)" % catalogo], check=True)

        # Xvfb picks a free display number itself (or takes --display's) and writes it on the pipe.
        leggo, scrivo = os.pipe()
        numero = [":%d" % a.display] if a.display is not None else []
        processi.append(subprocess.Popen(["taskset", "-c", a.cpu, "Xvfb"] + numero +
                                         ["-displayfd", str(scrivo), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                                          "-noreset"], pass_fds=(scrivo,),
                                         stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                         stderr=open(os.path.join(lavoro, "xvfb.log"), "w")))
        os.close(scrivo)
        # Read up to its end of line: the server may write the number and the line's end apart,
        # and a write into a pipe closed on this side would end it.
        scritto = b""
        fine = time.monotonic() + 10
        while not scritto.endswith(b"\n") and select.select([leggo], [], [], max(0, fine - time.monotonic()))[0]:
            pezzo = os.read(leggo, 64)
            if not pezzo:
                break
            scritto += pezzo
        os.close(leggo)
        numero = scritto.decode().strip()
        if not scritto.endswith(b"\n") or not numero:
            raise NonMisura("Xvfb did not start")
        os.environ["DISPLAY"] = ":" + numero
        processi.append(subprocess.Popen(["taskset", "-c", a.cpu, "openbox"], stdout=subprocess.DEVNULL,
                                         stderr=subprocess.DEVNULL))
        def connesso():
            # The number is written as the server starts: under load it may not take a
            # connection yet.
            try:
                return Schermo(os.environ["DISPLAY"][1:])
            except DisplayConnectionError:
                return None

        s = attendi(connesso, 10, "the X server " + os.environ["DISPLAY"])
        schermo.append(s)
        attendi(lambda: any("Openbox" in n for _, n in s.nomi()), 10, "openbox")
        carico = os.getloadavg()
        log("display %s, cores %s, load average %.1f %.1f %.1f" % ((os.environ["DISPLAY"], a.cpu) + carico))

        for stato, mancanti in scelti:
            # The file as the opening will leave it: the indexes of the state dropped, the others made.
            comandi = ['DROP INDEX IF EXISTS "%s";' % n for n in tutti if n in mancanti]
            comandi += ['CREATE INDEX IF NOT EXISTS "%s" ON %s;' % (n, definizione[n])
                        for n in tutti if n not in mancanti]
            subprocess.run(sql + [" ".join(comandi)], check=True)
            # Another program holds the file through the opening: the making of the missing
            # indexes is given up after 30 s.
            tiene = None
            if mancanti:
                tiene = sqlite3.connect(dogana, isolation_level=None)
                tiene.execute("BEGIN IMMEDIATE")
            env = dict(os.environ, XDG_CONFIG_HOME=ditta)
            prog = subprocess.Popen(["taskset", "-c", a.cpu, programma], env=env, cwd=lavoro,
                                    stdout=open(os.path.join(lavoro, "program.log"), "a"), stderr=subprocess.STDOUT)
            processi.append(prog)
            principale = attendi(lambda: s.trova("GESTIONE MODELLI DI BOLLA") or s.errore() or
                                 (prog.poll() is not None and "fine"), 300, stato + ": the program's main window")
            if isinstance(principale, str):
                detto = "ended" if principale == "fine" else "said " + principale
                raise NonMisura("%s: the program %s" % (stato, detto))
            if tiene:
                tiene.rollback()
                tiene.close()
            senza = set(tutti) - presenti(dogana)
            if senza != mancanti:
                raise NonMisura("%s: the file lacks %s" % (stato, sorted(senza) or "nothing"))
            s.guarda(principale)
            s.quieta(0.5)
            # The catalogue's model STANDARD, MODIFICA, its declaration number's box, F4: the search.
            s.scrivi("standard")
            s.tasto(XK.XK_Return)
            s.quieta(0.5)
            s.tasto(XK.XK_m, XK.XK_Alt_L)
            s.quieta(0.5)
            s.tasto(XK.XK_Return)
            s.quieta(0.5)
            s.tasto(XK.XK_F4)
            s.guarda(attendi(lambda: s.trova("RICERCA BOLLE"), 30, stato + ": the search window"))
            s.massimizza()
            s.quieta(1.0)
            vuota = s.leggi(s.lista())
            if not letture:
                inizio = time.perf_counter()
                for _ in range(10):
                    s.leggi(s.lista())
                letture.append((time.perf_counter() - inizio) * 100.0)
                log("a read of the list's area %.1f ms (the clock stops at most so late)" % letture[0])
            for nome, registro, anno in ricerche:
                fondo, pagine, semplici, primi, schermi1, subito = misura_ricerca(
                    s, nome, registro, anno, a.keys, a.quiet, a.screens, stato, log, vuota)
                subiti = [ms for ms, _ in subito]
                sopra = max(fondo + pagine + subiti) >= LIMITE_MS
                esito = max(esito, 1 if sopra else 0)
                contando = sum(1 for _, c in subito if c)
                righe.append("%s: %s: first screen %s; End pressed at once %s, %d of them while the count ran;"
                             " End after the count %s, page past the rows held %s, pages within them %s%s; the"
                             " list's first damage after End %s, after the page %s" %
                             (stato, nome, cifre(schermi1), cifre(subiti), contando, cifre(fondo), cifre(pagine),
                              cifre(semplici), " (over)" if sopra else "", cifre(primi["fondo"]),
                              cifre(primi["pagine"])))
                log(righe[-1])
            prog.terminate()
            prog.wait(30)
            processi.remove(prog)
            s.finestra = s.danno = None  # gone with the program's windows
        carico = os.getloadavg()
        log("load average at the end %.1f %.1f %.1f" % carico)
        print("\nThe first screen, End (pressed at once and after the count) and a page past the rows held,"
              " min / median / max (keys), limit %.0f ms (End and the pages):" % LIMITE_MS)
        for r in righe:
            print(r)
        return esito
    except (NonMisura, XError, subprocess.CalledProcessError, OSError) as e:
        print("tasti_display: cannot measure: %s" % e, file=sys.stderr)
        if a.screens and schermo:
            try:
                os.makedirs(a.screens, exist_ok=True)
                schermo[0].foto(os.path.join(a.screens, "cannot-measure.png"))
                print("the screen then: %s" % os.path.join(a.screens, "cannot-measure.png"), file=sys.stderr)
            except (XError, OSError) as f:
                print("the screen could not be kept: %s" % f, file=sys.stderr)
        registro = os.path.join(lavoro, "program.log")
        if os.path.exists(registro):
            print("---- the program's output ----", file=sys.stderr)
            with open(registro, errors="replace") as f:
                sys.stderr.writelines(f.readlines()[-20:])
        return 2
    except Exception:  # a fault of this script: never a verdict
        import traceback
        traceback.print_exc()
        return 2
    finally:
        for pr in reversed(processi):
            pr.terminate()
            try:
                pr.wait(10)
            except subprocess.TimeoutExpired:
                pr.kill()
        shutil.rmtree(lavoro, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
