#!/usr/bin/env python3
"""Writes a demo question bank into a folder: dane100.dat ... dane1000000.dat.

Each file holds a few Polish quiz questions as 280-byte records (texts in Windows-1250).
Some questions are used (Available 0) and one record per file has a Status other than 1,
so a restore visibly changes every file: the used questions become available and the
record with the other Status is dropped.

    python3 tools/make_demo_bank.py FOLDER
"""

import pathlib
import struct
import sys

PRIZE_LEVELS = [100, 200, 300, 500, 1000, 2000, 4000, 8000, 16000, 32000, 64000,
                125000, 250000, 500000, 1000000]

RECORD_SIZE = 280
QUESTION_CAPACITY = 150
ANSWER_CAPACITY = 25

# Per level: (question, four answers, number of the right answer). Easy first.
QUESTIONS = [
    [("Ile nóg ma pająk?", ("sześć", "osiem", "dziesięć", "cztery"), 2),
     ("Jakiego koloru jest dojrzała cytryna?", ("czerwonego", "niebieskiego", "żółtego", "fioletowego"), 3),
     ("Co pije się z filiżanki?", ("herbatę", "zupę", "piasek", "klej"), 1),
     ("Ile dni ma tydzień?", ("pięć", "sześć", "siedem", "osiem"), 3)],
    [("Stolica Polski to:", ("Kraków", "Warszawa", "Gdańsk", "Poznań"), 2),
     ("Które zwierzę szczeka?", ("kot", "krowa", "pies", "koza"), 3),
     ("Ile to jest 7 razy 8?", ("54", "56", "58", "64"), 2),
     ("Jak nazywa się młody koń?", ("źrebię", "cielę", "koźlę", "prosię"), 1)],
    [("Najdłuższa rzeka w Polsce to:", ("Odra", "Warta", "Wisła", "Bug"), 3),
     ("Z czego robi się masło?", ("ze śmietany", "z mąki", "z jajek", "z cukru"), 1),
     ("Który miesiąc ma 28 lub 29 dni?", ("styczeń", "luty", "marzec", "kwiecień"), 2),
     ("Smok Wawelski mieszkał w:", ("Toruniu", "Krakowie", "Lublinie", "Opolu"), 2)],
    [("Autor \"Pana Tadeusza\" to:", ("Juliusz Słowacki", "Adam Mickiewicz", "Bolesław Prus", "Henryk Sienkiewicz"), 2),
     ("Ile województw ma Polska?", ("14", "15", "16", "17"), 3),
     ("Który ptak jest symbolem Polski?", ("sokół", "orzeł", "bocian", "wróbel"), 2),
     ("Najwyższy szczyt Tatr to:", ("Giewont", "Kasprowy Wierch", "Rysy", "Gerlach"), 4)],
    [("W którym roku Polska przyjęła chrzest?", ("966", "1025", "1410", "1918"), 1),
     ("Chemiczny symbol żelaza to:", ("Fe", "Zn", "Au", "Ag"), 1),
     ("Kto skomponował \"Mazurki\" op. 24?", ("Moniuszko", "Chopin", "Szymanowski", "Paderewski"), 2),
     ("Ile kości ma dorosły człowiek?", ("186", "206", "226", "256"), 2)],
    [("Bitwa pod Grunwaldem odbyła się w roku:", ("1385", "1410", "1466", "1525"), 2),
     ("Która planeta jest najbliżej Słońca?", ("Wenus", "Mars", "Merkury", "Ziemia"), 3),
     ("Kto napisał \"Lalkę\"?", ("Bolesław Prus", "Eliza Orzeszkowa", "Stefan Żeromski", "Władysław Reymont"), 1),
     ("Pierwiastek o symbolu K to:", ("wapń", "potas", "krzem", "krypton"), 2)],
    [("Stolicą Australii jest:", ("Sydney", "Melbourne", "Canberra", "Perth"), 3),
     ("Ile strun ma typowa gitara klasyczna?", ("cztery", "pięć", "sześć", "dwanaście"), 3),
     ("Maria Skłodowska-Curie odkryła polon i:", ("rad", "uran", "tor", "hel"), 1),
     ("Jezioro Śniardwy leży na:", ("Kaszubach", "Mazurach", "Podlasiu", "Pomorzu"), 2)],
    [("Kto był pierwszym królem Polski?", ("Mieszko I", "Bolesław Chrobry", "Kazimierz Wielki", "Władysław Łokietek"), 2),
     ("Jednostką ciśnienia w układzie SI jest:", ("dżul", "wat", "paskal", "niuton"), 3),
     ("Ile serc ma ośmiornica?", ("jedno", "dwa", "trzy", "osiem"), 3),
     ("\"Quo vadis\" napisał:", ("Sienkiewicz", "Reymont", "Prus", "Żeromski"), 1)],
    [("Najgłębsze jezioro w Polsce to:", ("Hańcza", "Śniardwy", "Mamry", "Wigry"), 1),
     ("Rok uchwalenia Konstytucji 3 Maja to:", ("1772", "1791", "1795", "1807"), 2),
     ("Ile wynosi pierwiastek z 169?", ("11", "12", "13", "14"), 3),
     ("Stolicą Kanady jest:", ("Toronto", "Ottawa", "Montreal", "Vancouver"), 2)],
    [("Kto namalował \"Bitwę pod Grunwaldem\"?", ("Jan Matejko", "Józef Chełmoński", "Artur Grottger", "Jacek Malczewski"), 1),
     ("Najmniejszy kontynent to:", ("Europa", "Antarktyda", "Australia", "Ameryka Płd."), 3),
     ("Gaz szlachetny o symbolu Ne to:", ("neon", "azot", "nikiel", "neptun"), 1),
     ("Który polski poeta otrzymał Nobla w 1980?", ("Szymborska", "Miłosz", "Herbert", "Różewicz"), 2)],
    [("W którym roku powstało Księstwo Warszawskie?", ("1795", "1807", "1815", "1830"), 2),
     ("Pierwiastek o liczbie atomowej 79 to:", ("srebro", "platyna", "złoto", "rtęć"), 3),
     ("Autor \"Chłopów\" to:", ("Prus", "Reymont", "Orzeszkowa", "Kraszewski"), 2),
     ("Najdłuższa rzeka Afryki to:", ("Kongo", "Niger", "Nil", "Zambezi"), 3)],
    [("Kto był ostatnim królem Polski?", ("Jan III Sobieski", "August II Mocny", "Stanisław August", "Zygmunt III Waza"), 3),
     ("Prędkość światła w próżni to ok.:", ("300 tys. km/s", "30 tys. km/s", "3 mln km/s", "3 tys. km/s"), 1),
     ("Ile stopni ma kąt pełny?", ("180", "270", "360", "400"), 3),
     ("Stolica Mongolii to:", ("Ułan Bator", "Astana", "Biszkek", "Taszkent"), 1)],
    [("Unia lubelska została zawarta w roku:", ("1385", "1501", "1569", "1648"), 3),
     ("Kto sformułował prawa ruchu planet?", ("Galileusz", "Kepler", "Newton", "Kopernik"), 2),
     ("Cesarzem Francuzów w 1804 został:", ("Ludwik XVI", "Napoleon", "Karol X", "Ludwik Filip"), 2),
     ("Najwyższy szczyt Afryki to:", ("Kenia", "Kilimandżaro", "Ruwenzori", "Elgon"), 2)],
    [("Kto był autorem \"Trenów\"?", ("Mikołaj Rej", "Jan Kochanowski", "Ignacy Krasicki", "Jan Andrzej Morsztyn"), 2),
     ("Liczba Avogadra jest rzędu:", ("10 do 23", "10 do 32", "10 do 13", "10 do 3"), 1),
     ("Pokój westfalski zawarto w roku:", ("1555", "1618", "1648", "1713"), 3),
     ("Stolicą Burkina Faso jest:", ("Wagadugu", "Bamako", "Niamey", "Dakar"), 1)],
    [("Kto jako pierwszy opłynął Ziemię (wyprawa)?", ("Kolumb", "Magellan", "Vasco da Gama", "Cook"), 2),
     ("Jaki pierwiastek ma symbol W?", ("wanad", "wolfram", "wapń", "wodór"), 2),
     ("Sejm Czteroletni obradował w latach:", ("1764-1768", "1788-1792", "1807-1811", "1815-1819"), 2),
     ("Liczba pi w przybliżeniu wynosi:", ("3,14", "2,72", "1,41", "1,62"), 1)],
]


def short_string(text: str, capacity: int) -> bytes:
    data = text.encode("cp1250")
    if len(data) > capacity:
        raise ValueError(f"too long for {capacity} bytes: {text!r}")
    return bytes([len(data)]) + data + bytes(capacity - len(data))


def record(status: int, number: int, question: str, answers, extra: int,
           available: int) -> bytes:
    data = (struct.pack("<hH", status, 0) + struct.pack("<i", number) +
            short_string(question, QUESTION_CAPACITY) +
            b"".join(short_string(answer, ANSWER_CAPACITY) for answer in answers) +
            b"\x00" + struct.pack("<H", extra) + bytes([available]) + bytes(13))
    assert len(data) == RECORD_SIZE
    return data


def main() -> int:
    usage = __doc__.strip().splitlines()[-1].strip()
    if len(sys.argv) == 2 and sys.argv[1] in ("-h", "--help"):
        print(usage)
        return 0
    # An option is never taken for a folder to fill (a "--help" folder full of levels).
    if len(sys.argv) != 2 or sys.argv[1].startswith("-"):
        print(usage, file=sys.stderr)
        return 2
    folder = pathlib.Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    number = 0
    for level, (amount, questions) in enumerate(zip(PRIZE_LEVELS, QUESTIONS)):
        records = []
        for index, (question, answers, right) in enumerate(questions):
            number += 1
            # Questions 1 and 2 of each level were already asked; the last one of every
            # level was withdrawn (Status 2) and goes when the level is restored.
            used = index in (0, 1 + level % 2)
            status = 2 if index == len(questions) - 1 else 1
            records.append(record(status, number, question, answers, right,
                                  0 if used else 1))
        (folder / f"dane{amount}.dat").write_bytes(b"".join(records))
    return 0


if __name__ == "__main__":
    sys.exit(main())
