// SPDX-License-Identifier: MIT
#include "DefinitionGenerator.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QSet>

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <utility>

namespace {

// splitmix64: tiny and fully defined, so the data are the same on every machine and library.
class Rng {
public:
    // Starts the sequence at seed; two generators built with the same seed return identical draws.
    explicit Rng(std::uint64_t seed)
        : m_state(seed)
    {
    }
    // Adds a fixed increment to the state, then mixes the sum with shifts and multiplications;
    // each output depends only on the state, so the draws follow from the seed alone.
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Reduces a 64-bit draw modulo n, so n must be positive; below(100) gives 0 to 99.
    int below(int n) { return int(next() % std::uint64_t(n)); }
    // Both ends are included: between(20, 66) draws below(47) and adds 20, giving 20 to 66.
    int between(int low, int high) { return low + below(high - low + 1); }
    // True for 'percent' of the 100 equally likely values; chance(70) holds when the draw is 0 to
    // 69.
    bool chance(int percent) { return below(100) < percent; }
    template <typename T, std::size_t N>
    const T &pick(const std::array<T, N> &items)
    {
        // One below(N) draw picks an element, so every pick advances the sequence exactly once.
        return items[std::size_t(below(int(N)))];
    }

private:
    std::uint64_t m_state;
};

// Fixed, so every run with the same arguments consumes the same sequence and writes the same
// files.
constexpr std::uint64_t Seed = 20240611;

// Families and members hold indices into this array, not names; writeLibraries and spelling look
// names up by index, so reordering or resizing it changes every generated file.
constexpr std::array<const char *, 70> LibraryPool = {
        "ADC",
        "UART",
        "UART_Remappable",
        "I2C",
        "I2C_Remappable",
        "SPI",
        "SPI_Remappable",
        "Soft_I2C",
        "Soft_SPI",
        "Soft_UART",
        "CAN",
        "CANSPI",
        "ECAN",
        "PWM",
        "PWM-MC",
        "ETHERNET",
        "SPI_Ethernet",
        "USB",
        "USB_HID",
        "USB_CDC",
        "EEPROM",
        "Flash",
        "Lcd",
        "Lcd8",
        "Glcd",
        "SPI_Lcd",
        "SPI_Lcd8",
        "SPI_Glcd",
        "T6963C",
        "TFT",
        "TFT_16bit",
        "Touch_Panel",
        "Touch_Panel_TFT",
        "Keypad",
        "Button",
        "Conversions",
        "C_String",
        "C_Stdlib",
        "C_Math",
        "C_Ctype",
        "Trigonometry",
        "Time",
        "Sound",
        "Manchester",
        "OneWire",
        "PS2",
        "RS485",
        "Sprint",
        "Sprintl",
        "Sprinti",
        "Compact_Flash",
        "MMC",
        "MMC_FAT16",
        "Port_Expander",
        "RTCC",
        "DSP",
        "FIR",
        "IIR",
        "FFT",
        "Matrices",
        "Vectors",
        "DMA",
        "CRC",
        "Setjmp",
        "Delays",
        "Comparator",
        "DAC",
        "CTMU",
        "Crypto",
        "Bitmap",
};

// Names some families write in another letter case.
struct CaseVariant {
    // The name exactly as it appears in LibraryPool, compared byte for byte by spelling.
    const char *name;
    // The spelling written in <ALIAS> instead, for families with caseVariants set.
    const char *variant;
};
constexpr std::array<CaseVariant, 2> CaseVariants = {{
        {"UART", "Uart"},
        {"Glcd", "GLCD"},
}};

// Each SFR is named by one of these stems plus a running index, for example "TMR12".
constexpr std::array<const char *, 24> RegisterStems = {
        "PORT",  "TRIS",   "LAT",    "ANSEL",  "ADCON", "ADRES", "TMR", "TCON",   "CCPCON", "CCPR",  "SPBRG", "TXSTA",
        "RCSTA", "SSPCON", "SSPBUF", "INTCON", "PIE",   "PIR",   "IPR", "OSCCON", "WDTCON", "EECON", "EEADR", "CMCON",
};

// Draws in a row that find only names already taken before the names count as used up. The rarest
// names come about once in 270,000 draws (once in 90,000 with --family pic), so this many misses
// in a row do not happen while any name is left, short of the last few of all families together.
constexpr int DrawsBeforeNamesRunOut = 2'000'000;

struct Family {
    // Selects the case used in both familyStem and memberSuffix, so a family's stem and its
    // members' suffixes keep the same shape.
    int pattern = 0;
    // The prefix shared by all members; drawn once, when the family is made.
    QString stem;
    QList<int> libraries;      // indices into LibraryPool, in pool order
    bool caseVariants = false; // its members write the names of CaseVariants their own way
    // Makes writeLibraries close the block with "</Libraries>" while the opening tag stays upper
    // case.
    bool titleCaseEnd = false;
};

QString number(int value, int width)
{
    // Pads with zeros on the left and never truncates: number(7, 2) is "07", number(123, 2) stays
    // "123".
    return QString::number(value).rightJustified(width, u'0');
}

// The name patterns of familyStem that belong to an MCU family: patterns first to first + count - 1.
struct PatternRange {
    int first = 0;
    // With the defaults the range covers patterns 0 to 8, every case of familyStem; McuFamily::Any
    // uses this.
    int count = 9;
};

PatternRange patternsOf(McuFamily family)
{
    // Pic uses patterns 0 to 2, DsPic 3 to 6, Pic32 7 and 8; Any breaks out to the default range.
    switch (family) {
    case McuFamily::Pic:
        return {0, 3};
    case McuFamily::DsPic:
        return {3, 4};
    case McuFamily::Pic32:
        return {7, 2};
    case McuFamily::Any:
        break;
    }
    return {};
}

// Invented part-number sequences in the shapes of PIC, dsPIC and PIC32 definition file names.
// Each random draw is its own statement: the order in which operands are evaluated is unspecified, and
// the data must not depend on the compiler.
QString familyStem(Rng &rng, int pattern)
{
    switch (pattern) {
    case 0:
        // Pattern 0 draws a two-digit middle, 13 to 87, for example "P18F45".
        return QStringLiteral("P18F") + QString::number(rng.between(13, 87));
    case 1: {
        const char *line = rng.chance(70) ? "P16F" : "P16LF";
        return QString::fromLatin1(line) + QString::number(rng.between(1, 9));
    }
    case 2:
        return QString::fromLatin1(rng.chance(60) ? "P12F" : "P10F");
    case 3:
        return QStringLiteral("dsPIC30F") + QString::number(rng.between(2, 6));
    case 4: {
        // For example a draw of 64 and "MC" gives "dsPIC33FJ64MC".
        const int flash = rng.pick(std::array{16, 32, 64, 128, 256});
        return QStringLiteral("dsPIC33FJ%1%2").arg(flash).arg(QLatin1String(rng.pick(std::array{"GP", "MC", "GS"})));
    }
    case 5: {
        const int flash = rng.pick(std::array{32, 64, 128, 256, 512});
        return QStringLiteral("dsPIC33EP%1%2")
                .arg(flash)
                .arg(QLatin1String(rng.pick(std::array{"MU", "GP", "MC", "GM"})));
    }
    case 6: {
        const int flash = rng.pick(std::array{16, 32, 64, 128, 256});
        return QStringLiteral("P24FJ%1%2").arg(flash).arg(QLatin1String(rng.pick(std::array{"GA", "GB"})));
    }
    case 7:
        return QStringLiteral("P32MX") + QString::number(rng.between(110, 795));
    default: {
        // Pattern 8 and any other value land here.
        const char *flash = rng.pick(std::array{"0512", "1024", "2048"});
        return QStringLiteral("P32MZ%1%2")
                .arg(QLatin1String(flash))
                .arg(QLatin1String(rng.pick(std::array{"EC", "EF"})));
    }
    }
}

QString memberSuffix(Rng &rng, int pattern)
{
    // Patterns 4, 5 and 6 have no case and fall through to the three-digit default.
    switch (pattern) {
    case 0: {
        // Half the members get a bare two-digit suffix ("P18F45" + "05"); the others get a K or J
        // series letter ("P18F45K22").
        if (rng.chance(50))
            return number(rng.between(0, 99), 2);
        const char *series = rng.pick(std::array{"K", "J"});
        return QString::fromLatin1(series) + number(rng.between(10, 99), 2);
    }
    case 1:
        // Not zero-padded, so this suffix has two or three digits.
        return QString::number(rng.between(10, 999));
    case 2:
        return number(rng.between(200, 799), 3);
    case 3:
        return number(rng.between(10, 999), 3);
    case 7: {
        const char *flash = rng.pick(std::array{"032", "064", "128", "256", "512"});
        return QStringLiteral("F%1%2").arg(QLatin1String(flash)).arg(QLatin1String(rng.pick(std::array{"H", "L"})));
    }
    case 8: {
        const char *temperature = rng.pick(std::array{"G", "H", "K", "M"});
        return QStringLiteral("%1%2")
                .arg(QLatin1String(temperature))
                .arg(QLatin1String(rng.pick(std::array{"064", "100", "124", "144"})));
    }
    default:
        return number(rng.between(100, 999), 3);
    }
}

QList<int> randomLibrarySet(Rng &rng)
{
    // Shuffles all pool indices in place, one draw per position from the end, then keeps a prefix
    // of random length.
    QList<int> all;
    for (int i = 0; i < int(LibraryPool.size()); ++i)
        all.append(i);
    for (int i = int(all.size()) - 1; i > 0; --i)
        std::swap(all[i], all[rng.below(i + 1)]);
    // At most 66 of the 70 indices are taken, so first() stays within the list.
    QList<int> chosen = all.first(rng.between(20, 66));
    // Sorting restores pool order, which memberLibrarySet's lower_bound insertion relies on.
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

// A member keeps the family's set or drops and adds a few names, staying within 20..66.
QList<int> memberLibrarySet(Rng &rng, const QList<int> &familySet)
{
    QList<int> set = familySet;
    if (rng.chance(60))
        return set;
    // Removes one to three random entries, stopping early once the set is down to 20.
    for (int drops = rng.between(1, 3); drops > 0 && set.size() > 20; --drops)
        set.removeAt(rng.below(int(set.size())));
    // Up to two add attempts; a candidate already in the set is skipped, so an attempt can add
    // nothing.
    for (int adds = rng.between(0, 2); adds > 0 && set.size() < 66; --adds) {
        const int candidate = rng.below(int(LibraryPool.size()));
        if (!set.contains(candidate))
            set.insert(std::lower_bound(set.begin(), set.end(), candidate), candidate);
    }
    return set;
}

QByteArray spelling(int library, bool caseVariants)
{
    // Returns the pool name unless the family uses case variants and the name is one of
    // CaseVariants.
    const char *name = LibraryPool[std::size_t(library)];
    if (caseVariants) {
        for (const CaseVariant &v : CaseVariants) {
            if (qstrcmp(v.name, name) == 0)
                return v.variant;
        }
    }
    return name;
}

class FileText {
public:
    // Every line ends in CR LF; size() includes those bytes, and the writers compare it with their
    // size limits.
    void line(const QByteArray &text)
    {
        m_bytes += text;
        m_bytes += "\r\n";
    }
    void append(const FileText &other) { m_bytes += other.m_bytes; }
    qsizetype size() const { return m_bytes.size(); }
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

QByteArray hex(int value, int width)
{
    // Upper-case digits padded to width after the prefix: hex(255, 4) is "0x00FF".
    return "0x" + QByteArray::number(value, 16).toUpper().rightJustified(width, '0');
}

void writeHeader(FileText &out, Rng &rng, const QString &mcu)
{
    out.line(R"(<?xml version="1.0" encoding="windows-1252"?>)");
    // 0xA9 is the copyright sign in Windows-1252: the files are not pure ASCII.
    out.line("<!-- Synthetic device description for the Chipsift benchmark, \xA9 Chipsift -->");
    out.line("<MCU_DEVICE>");
    out.line("  <DEVICE_NAME>" + mcu.toLatin1() + "</DEVICE_NAME>");
    out.line("  <CLOCK>" + QByteArray::number(rng.pick(std::array{8, 20, 40, 48, 80, 200}) * 1000000) + "</CLOCK>");
    out.line("  <MEMORY>");
    // 1024 shifted by 2 to 9 places gives 4096 to 524288 bytes.
    out.line("    <ROM_SIZE>" + QByteArray::number(1024 << rng.between(2, 9)) + "</ROM_SIZE>");
    out.line("    <RAM_SIZE>" + QByteArray::number(128 << rng.between(1, 8)) + "</RAM_SIZE>");
    // Seven in ten devices get 64 to 1024 bytes of EEPROM; the rest get 0. The ternary's condition
    // is drawn before its branch, so the order of draws is fixed.
    out.line("    <EEPROM_SIZE>" + QByteArray::number(rng.chance(70) ? 64 << rng.between(0, 4) : 0) + "</EEPROM_SIZE>");
    // Two to sixteen 256-byte banks; bank 1, for example, spans 0x0100 to 0x01FF.
    for (int bank = 0, banks = rng.between(2, 16); bank < banks; ++bank)
        out.line("    <RAM_BANK><START>" + hex(bank * 256, 4) + "</START><END>" + hex(bank * 256 + 255, 4)
                 + "</END></RAM_BANK>");
    out.line("  </MEMORY>");
}

void writeRegisters(FileText &out, Rng &rng, qsizetype untilSize)
{
    out.line("  <SFRS>");
    int address = 0x0F60 + rng.below(32);
    // The size is checked only before each SFR, so the map overshoots untilSize by up to one SFR;
    // if the limit is already reached, only the opening and closing tags are written.
    for (int index = 0; out.size() < untilSize; ++index) {
        const QByteArray name = QByteArray(rng.pick(RegisterStems)) + QByteArray::number(index);
        QByteArray bits;
        for (int bit = 7; bit >= 0; --bit)
            bits += name.left(3) + QByteArray::number(bit) + (bit ? "," : "");
        out.line("    <SFR>");
        out.line("      <NAME>" + name + "</NAME>");
        out.line("      <ADDRESS>" + hex(address, 4) + "</ADDRESS>");
        out.line("      <SIZE>" + QByteArray::number(rng.chance(80) ? 8 : 16) + "</SIZE>");
        out.line("      <RESET>" + hex(rng.below(256), 2) + "</RESET>");
        out.line("      <BITS>" + bits + "</BITS>");
        out.line("    </SFR>");
        address += rng.between(1, 2);
    }
    out.line("  </SFRS>");
}

void writeLibraries(FileText &out, const Family &family, const QList<int> &libraries)
{
    out.line("  <LIBRARIES>");
    for (int library : libraries) {
        // The file name uses the pool name with '-' turned into '_' (PWM-MC becomes
        // __Lib_PWM_MC.mcl), whatever spelling the alias uses.
        QByteArray file = QByteArray(LibraryPool[std::size_t(library)]).replace('-', '_');
        out.line("    <LIB>");
        out.line("      <ALIAS>" + spelling(library, family.caseVariants) + "</ALIAS>");
        out.line("      <FILE>__Lib_" + file + ".mcl</FILE>");
        // Indices divisible by 3 are USER: ADC at 0 is USER, UART at 1 is SYSTEM.
        out.line("      <TYPE>" + QByteArray(library % 3 ? "SYSTEM" : "USER") + "</TYPE>");
        out.line("    </LIB>");
    }
    out.line(family.titleCaseEnd ? "  </Libraries>" : "  </LIBRARIES>");
}

void writeTrailer(FileText &out, Rng &rng, qsizetype untilSize)
{
    out.line("  <INTERRUPTS>");
    // Eight to forty interrupts, vectors 4 apart from 0x0008.
    for (int i = 0, count = rng.between(8, 40); i < count; ++i)
        out.line("    <INTERRUPT><NAME>IRQ" + QByteArray::number(i) + "</NAME><VECTOR>" + hex(0x08 + 4 * i, 4)
                 + "</VECTOR><PRIORITY>" + QByteArray::number(rng.between(1, 7)) + "</PRIORITY></INTERRUPT>");
    out.line("  </INTERRUPTS>");
    out.line("  <CONFIG>");
    // Configuration words fill up to untilSize, overshooting by at most one line.
    for (int word = 0; out.size() < untilSize; ++word) {
        const int mask = rng.below(256);
        out.line("    <WORD><ADDRESS>" + hex(0x300000 + word, 6) + "</ADDRESS><MASK>" + hex(mask, 2)
                 + "</MASK><DEFAULT>" + hex(rng.below(256) & mask, 2) + "</DEFAULT></WORD>");
    }
    out.line("  </CONFIG>");
    out.line("</MCU_DEVICE>");
}

QByteArray definitionFile(Rng &rng, const QString &mcu, const Family &family, const QList<int> &libraries,
                          qsizetype targetSize, int blockEndPermille)
{
    // The library block is built first so that its size is known before the register map is sized
    // around it.
    FileText libraryBlock;
    writeLibraries(libraryBlock, family, libraries);
    FileText out;
    writeHeader(out, rng, mcu);
    // The rest of the file follows the library block (a tenth unless told otherwise).
    const qsizetype trailerSize = targetSize * (1000 - blockEndPermille) / 1000;
    writeRegisters(out, rng, targetSize - trailerSize - libraryBlock.size());
    // Taken before appending: the end of the library block, from which the trailer's limit is
    // counted.
    const qsizetype beforeTrailer = out.size() + libraryBlock.size();
    out.append(libraryBlock);
    writeTrailer(out, rng, beforeTrailer + trailerSize);
    return out.bytes();
}

Family newFamily(Rng &rng, PatternRange patterns)
{
    Family family;
    // Draws happen in a fixed order here, pattern, stem, libraries, then the two flags, so that
    // the data stay reproducible.
    family.pattern = patterns.first + rng.below(patterns.count);
    family.stem = familyStem(rng, family.pattern);
    family.libraries = randomLibrarySet(rng);
    // About one family in fifty writes the variant spellings.
    family.caseVariants = rng.chance(2);
    family.titleCaseEnd = rng.chance(50);
    return family;
}

} // namespace

bool mcuFamilyNamed(const QString &name, McuFamily &family)
{
    // Matching is exact and case-sensitive; on failure the family argument is left unchanged.
    const std::array<std::pair<const char *, McuFamily>, 3> names = {{
            {"pic", McuFamily::Pic},
            {"dspic", McuFamily::DsPic},
            {"pic32", McuFamily::Pic32},
    }};
    for (const auto &[text, value] : names) {
        if (name == QLatin1String(text)) {
            family = value;
            return true;
        }
    }
    return false;
}

GeneratedData generateDefinitionFiles(const QString &hostDir, int count, int meanKb, McuFamily mcuFamily,
                                      int blockEndPermille)
{
    // mkpath also succeeds when the directory already exists; existing files of the same name are
    // overwritten below.
    if (!QDir().mkpath(hostDir))
        throw std::runtime_error("cannot create " + hostDir.toStdString());
    Rng rng(Seed);
    QSet<QString> used;
    GeneratedData data;
    Family family;
    int familyLeft = 0;
    int drawsSinceNewName = 0;
    while (data.files < count) {
        // A new family is drawn when the current one's quota of one to eight members is used up or
        // a duplicate name ended it.
        if (familyLeft == 0) {
            family = newFamily(rng, patternsOf(mcuFamily));
            familyLeft = rng.between(1, 8);
        }
        const QString mcu = family.stem + memberSuffix(rng, family.pattern);
        if (used.contains(mcu)) {
            familyLeft = 0; // the family's numbers are used up
            // A family's kind of names is finite: once every one is taken, no draw finds a new one.
            if (++drawsSinceNewName == DrawsBeforeNamesRunOut)
                throw std::runtime_error(QStringLiteral("the MCU names of this family ran out after %1 files "
                                                        "(no new one in %2 draws); ask for fewer")
                                                 .arg(data.files)
                                                 .arg(DrawsBeforeNamesRunOut)
                                                 .toStdString());
            continue;
        }
        drawsSinceNewName = 0;
        used.insert(mcu);
        --familyLeft;
        // Widened before multiplying so that large meanKb values do not overflow int; for 60 KB
        // and a draw of 75, the target is 61440 × 75 / 100 = 46080 bytes.
        const qsizetype target = qsizetype(meanKb) * 1024 * rng.between(50, 150) / 100;
        // Each member draws its own library set after its size, keeping the draw order fixed.
        const QByteArray bytes = definitionFile(rng, mcu, family, memberLibrarySet(rng, family.libraries), target,
                                                blockEndPermille);
        QFile file(hostDir + u'/' + mcu + QStringLiteral(".mlk"));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write " + file.fileName().toStdString());
        ++data.files;
        // Sums the bytes actually written; each file may run slightly past its target because the
        // writers overshoot.
        data.bytes += bytes.size();
    }
    return data;
}
