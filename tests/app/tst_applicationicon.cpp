// SPDX-License-Identifier: MIT
#include "app/ApplicationIcon.h"

#include <QImage>
#include <QPixmap>
#include <QtTest>

// The window icon is drawn from the SVG built into the program, at every size a desktop asks for.
class TestApplicationIcon : public QObject {
    Q_OBJECT

private slots:
    void drawnAtEverySize_data()
    {
        QTest::addColumn<int>("size");
        for (int size : {16, 32, 48, 256})
            QTest::addRow("%d", size) << size;
    }
    void drawnAtEverySize()
    {
        QFETCH(int, size);
        const QImage image = app::applicationIcon().pixmap(size).toImage();
        QCOMPARE(image.size(), QSize(size, size));
        // The chip's body fills the middle; the corners, between its pins, stay clear.
        QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(size - 1, size - 1)), 0);
    }
};

QTEST_MAIN(TestApplicationIcon)
#include "tst_applicationicon.moc"
