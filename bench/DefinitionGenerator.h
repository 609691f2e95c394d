// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// Synthetic MCU definition files for the benchmark: made-up devices, our own data only. The same
// arguments always give the same files (fixed seed).
//
// Each file is XML-like with CR LF line ends: a header, a long register map, the <LIBRARIES> block
// with 20 to 66 <LIB> elements, then interrupts and configuration words. MCUs come in families that
// share one library set (some members drop or add a few names); some families spell a few names in
// another letter case (Uart, GLCD), and about half close the block with "</Libraries>", the
// others with "</LIBRARIES>".
struct GeneratedData {
    int files = 0;
    qint64 bytes = 0;
};

// Whose MCU names the files get: a PIC compiler's (P10F, P12F, P16F, P18F), a dsPIC compiler's
// (dsPIC30F, dsPIC33F, dsPIC33E, PIC24) or a PIC32 compiler's (P32MX, P32MZ); Any mixes all three.
enum class McuFamily { Any, Pic, DsPic, Pic32 };
// The family named "pic", "dspic" or "pic32"; false for any other name.
bool mcuFamilyNamed(const QString &name, McuFamily &family);

// The library block ends this far into the file, in thousandths: 900 (a tenth of the file after it)
// unless --block-at says otherwise. The register map before it fills what the block leaves.
constexpr int DefaultBlockEndPermille = 900;

// Writes `count` files of about `meanKb` KB on average (from half to one and a half times that) into
// the host directory `hostDir`, creating it. Throws std::runtime_error when a file cannot be written.
GeneratedData generateDefinitionFiles(const QString &hostDir, int count, int meanKb, McuFamily family = McuFamily::Any,
                                      int blockEndPermille = DefaultBlockEndPermille);
