# Library-like names per locale; every unordered pair is asked.
common = ["ADC", "adc", "Adc2", "CAN", "can_bus", "I2C", "i2c-lib", "ISIK", "PWM_Remappable", "PWM1", "PWM-MC",
          "UART", "Uart", "USB", "Z", "zeta", "Über", "Uber", "Éclair", "eclair", "naïve", "co-op", "coop",
          "—dash", "–dash", "ＣＡＮ", "ｃａｎ", "_x", "1wire", "2D", "Ωmega"]
specific = {
 "en-US": [],
 "ru-RU": ["абв", "Абв", "АЦП", "ацп", "тире", "—тире", "-тире", "–тире", "ёлка", "Ёлка", "елка", "Ель", "жук",
           "ЯМА", "яма", "Шина", "шина", "UART_ру", "ЦАП", "щит", "Юла", "Z80", "эхо", "ЭХО", "й", "и"],
 "el-GR": ["αβγ", "Άλφα", "άλφα", "Αλφα", "ΒΗΤΑ", "βήτα", "ω", "Ωμέγα", "ς", "σ", "Σίγμα", "Ζήτα", "ΐ", "ι",
           "—θήτα", "θήτα", "Ψ", "ψυχή", "UART_ελ", "Ϊ"],
 "ja-JP": ["ー", "ｰ", "アー", "ああ", "あ", "ア", "ｱ", "か", "カ", "ｶ", "が", "ガ", "ｶﾞ", "ん", "ン", "ﾝ", "漢字",
           "日本", "キャン", "きゃん", "ヴ", "ッ", "ツ", "っ", "つ", "ﾂ", "ｯ", "UART通信", "ＵＡＲＴ", "Ａ", "ａ", "ーA"],
 "tr-TR": ["I2C", "Iİ", "ıi", "Işık", "ışık", "ızmir", "İzmir", "izmir", "Izmir", "ilk", "İlk", "ılık", "Ilık",
           "çay", "Çay", "cay", "dağ", "dag", "Öz", "oz", "şeker", "Şeker", "seker", "I", "İ", "ı", "i", "IRDA",
           "irda"],
 "de-DE": ["Äpfel", "Apfel", "Aepfel", "Öl", "Ol", "Oel", "Übung", "Ubung", "Ueber", "Straße", "Strasse",
           "Strase", "ß", "ss", "Müller", "Mueller", "Muller", "Zürich", "Zug"],
 "pl-PL": ["Ąb", "ab", "ać", "ac", "ad", "Ćma", "cma", "Łódź", "Lodz", "łza", "lza", "mz", "Ńa", "na", "óz",
           "oz", "Śruba", "sruba", "Źle", "Żaba", "zaba", "źle", "zz", "Ęk", "ek"],
 "cs-CZ": ["ch", "Chyba", "h", "hz", "chata", "cz", "č", "Čip", "cip", "d", "ř", "Řeka", "reka", "rz", "š",
           "ž", "Žluť", "ů", "ú", "u", "ť", "ď", "ě", "é", "CH", "cH", "Ch"],
 "zh-CN": ["中文", "汉字", "漢字", "一", "二", "三", "阿", "啊", "爱", "安", "吧", "UART通信", "串口", "中",
           "ＵＡＲＴ", "ー", "ア", "あ", "ㄅ", "驱动", "定时器", "Ａ"],
}


# Writes compare-<locale>.tsv for each locale above: every unordered pair of its names (its own,
# then the common ones), answered by Windows' CompareStringEx(locale, NORM_IGNORECASE) through the
# conformance probe run under Wine. The probe needs the command README.md names.
#   python3 make-locale-tables.py PATH/TO/probe/ask.sh
if __name__ == "__main__":
    import os, subprocess, sys, tempfile
    ask = sys.argv[1]
    for locale, own in specific.items():
        names = list(dict.fromkeys(own + common))
        pairs = [(a, b) for i, a in enumerate(names) for b in names[i + 1:]]
        with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt", delete=False) as f:
            f.writelines(f"{a}\t{b}\n" for a, b in pairs)
        answers = subprocess.run([ask, "cmplocfile", locale, "Z:" + f.name.replace("/", "\\")],
                                 capture_output=True, text=True, check=True).stdout.split()
        os.unlink(f.name)
        assert len(answers) == len(pairs), (locale, len(answers), len(pairs))
        with open(f"compare-{locale}.tsv", "w", encoding="utf-8") as out:
            out.write("a\tb\tresult\n")
            out.writelines(f"{a}\t{b}\t{r}\n" for (a, b), r in zip(pairs, answers))
