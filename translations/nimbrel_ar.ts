<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar" sourcelanguage="en">
<context>
    <name>Keypad</name>
    <message>
        <source>zero</source>
        <extracomment>a key of the keypad, as a screen reader names it</extracomment>
        <translation>صفر</translation>
    </message>
    <message>
        <source>one</source>
        <extracomment>a key of the keypad, as a screen reader names it</extracomment>
        <translation>واحد</translation>
    </message>
    <message>
        <source>two</source>
        <extracomment>a key of the keypad, as a screen reader names it</extracomment>
        <translation>اثنان</translation>
    </message>
    <message>
        <source>three</source>
        <extracomment>a key of the keypad, as a screen reader names it</extracomment>
        <translation>ثلاثة</translation>
    </message>
    <message>
        <source>four</source>
        <extracomment>a key of the keypad, as a screen reader names it</extracomment>
        <translation>أربعة</translation>
    </message>
    <message>
        <source>five</source>
        <extracomment>a key of the keypad, as a screen reader names it</extracomment>
        <translation>خمسة</translation>
    </message>
    <message>
        <source>six</source>
        <extracomment>a key of the keypad, as a screen reader names it</extracomment>
        <translation>ستة</translation>
    </message>
    <message>
        <source>seven</source>
        <extracomment>a key of the keypad, as a screen reader names it</extracomment>
        <translation>سبعة</translation>
    </message>
    <message>
        <source>eight</source>
        <extracomment>a key of the keypad, as a screen reader names it</extracomment>
        <translation>ثمانية</translation>
    </message>
    <message>
        <source>nine</source>
        <extracomment>a key of the keypad, as a screen reader names it</extracomment>
        <translation>تسعة</translation>
    </message>
    <message>
        <source>plus</source>
        <extracomment>a key of the keypad, as a screen reader names it</extracomment>
        <translation>زائد</translation>
    </message>
    <message>
        <source>minus</source>
        <extracomment>a key of the keypad, as a screen reader names it</extracomment>
        <translation>ناقص</translation>
    </message>
    <message>
        <source>times</source>
        <extracomment>a key of the keypad, as a screen reader names it</extracomment>
        <translation>ضرب</translation>
    </message>
    <message>
        <source>divided by</source>
        <extracomment>a key of the keypad, as a screen reader names it</extracomment>
        <translation>قسمة</translation>
    </message>
    <message>
        <source>equals</source>
        <extracomment>a key of the keypad, as a screen reader names it</extracomment>
        <translation>يساوي</translation>
    </message>
    <message>
        <source>clear</source>
        <extracomment>a key of the keypad, as a screen reader names it</extracomment>
        <translation>مسح</translation>
    </message>
</context>
<context>
    <name>Face</name>
    <message>
        <source>Display</source>
        <extracomment>the display: the nine-character line that shows the number</extracomment>
        <translation>الشاشة</translation>
    </message>
    <message>
        <source>Display, %1</source>
        <extracomment>the display showing a number (%1), as a screen reader names it</extracomment>
        <translation>الشاشة، %1</translation>
    </message>
    <message>
        <source>Menu</source>
        <extracomment>the context menu, as a screen reader names it</extracomment>
        <translation>القائمة</translation>
    </message>
    <message>
        <source>About</source>
        <extracomment>the context menu's first item: plays the greeting</extracomment>
        <translation>حول</translation>
    </message>
    <message>
        <source>Read results aloud</source>
        <extracomment>the context menu's checkable item: the calculator reads each result after the equals key</extracomment>
        <translation>قراءة النتائج بصوت مسموع</translation>
    </message>
    <message>
        <source>Normal speed</source>
        <extracomment>the context menu's first pace of reading aloud: the words at their own speed</extracomment>
        <translation>سرعة عادية</translation>
    </message>
    <message>
        <source>Fast</source>
        <extracomment>the context menu's second pace of reading aloud</extracomment>
        <translation>سريعة</translation>
    </message>
    <message>
        <source>Fastest</source>
        <extracomment>the context menu's fastest pace of reading aloud</extracomment>
        <translation>الأسرع</translation>
    </message>
    <message>
        <source>As a number</source>
        <extracomment>the context menu's item that reads numbers out as people say them</extracomment>
        <translation>كعدد</translation>
    </message>
    <message>
        <source>Digit by digit</source>
        <extracomment>the context menu's item that reads numbers out one digit at a time</extracomment>
        <translation>رقمًا رقمًا</translation>
    </message>
    <message>
        <source>Arabic voice</source>
        <extracomment>the context menu's item that makes the calculator speak Arabic</extracomment>
        <translation>صوت عربي</translation>
    </message>
    <message>
        <source>English voice</source>
        <extracomment>the context menu's item that makes the calculator speak English</extracomment>
        <translation>صوت إنجليزي</translation>
    </message>
    <message>
        <source>Empty</source>
        <extracomment>what the display shows before any key, as a screen reader is told it</extracomment>
        <translation>فارغة</translation>
    </message>
    <message>
        <source>Greeting</source>
        <extracomment>the figure beside the keypad: a click plays the greeting</extracomment>
        <translation>ترحيب</translation>
    </message>
    <message>
        <source>Exit</source>
        <extracomment>the Exit word at the top of the face: closes the calculator</extracomment>
        <translation>خروج</translation>
    </message>
    <message>
        <source>Press</source>
        <extracomment>what a key, the figure and the Exit word do for a screen reader (the Windows edition's default action)</extracomment>
        <translation>اضغط</translation>
    </message>
</context>
</TS>
