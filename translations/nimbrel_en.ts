<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>Keypad</name>
    <message>
        <source>zero</source>
        <extracomment>a key of the keypad, as a screen reader names it</extracomment>
        <translation>zero</translation>
    </message>
    <message>
        <source>one</source>
        <extracomment>a key of the keypad, as a screen reader names it</extracomment>
        <translation>one</translation>
    </message>
    <message>
        <source>two</source>
        <extracomment>a key of the keypad, as a screen reader names it</extracomment>
        <translation>two</translation>
    </message>
    <message>
        <source>three</source>
        <extracomment>a key of the keypad, as a screen reader names it</extracomment>
        <translation>three</translation>
    </message>
    <message>
        <source>four</source>
        <extracomment>a key of the keypad, as a screen reader names it</extracomment>
        <translation>four</translation>
    </message>
    <message>
        <source>five</source>
        <extracomment>a key of the keypad, as a screen reader names it</extracomment>
        <translation>five</translation>
    </message>
    <message>
        <source>six</source>
        <extracomment>a key of the keypad, as a screen reader names it</extracomment>
        <translation>six</translation>
    </message>
    <message>
        <source>seven</source>
        <extracomment>a key of the keypad, as a screen reader names it</extracomment>
        <translation>seven</translation>
    </message>
    <message>
        <source>eight</source>
        <extracomment>a key of the keypad, as a screen reader names it</extracomment>
        <translation>eight</translation>
    </message>
    <message>
        <source>nine</source>
        <extracomment>a key of the keypad, as a screen reader names it</extracomment>
        <translation>nine</translation>
    </message>
    <message>
        <source>plus</source>
        <extracomment>a key of the keypad, as a screen reader names it</extracomment>
        <translation>plus</translation>
    </message>
    <message>
        <source>minus</source>
        <extracomment>a key of the keypad, as a screen reader names it</extracomment>
        <translation>minus</translation>
    </message>
    <message>
        <source>times</source>
        <extracomment>a key of the keypad, as a screen reader names it</extracomment>
        <translation>times</translation>
    </message>
    <message>
        <source>divided by</source>
        <extracomment>a key of the keypad, as a screen reader names it</extracomment>
        <translation>divided by</translation>
    </message>
    <message>
        <source>equals</source>
        <extracomment>a key of the keypad, as a screen reader names it</extracomment>
        <translation>equals</translation>
    </message>
    <message>
        <source>clear</source>
        <extracomment>a key of the keypad, as a screen reader names it</extracomment>
        <translation>clear</translation>
    </message>
</context>
<context>
    <name>Face</name>
    <message>
        <source>Display</source>
        <extracomment>the display: the nine-character line that shows the number</extracomment>
        <translation>Display</translation>
    </message>
    <message>
        <source>Display, %1</source>
        <extracomment>the display showing a number (%1), as a screen reader names it</extracomment>
        <translation>Display, %1</translation>
    </message>
    <message>
        <source>Menu</source>
        <extracomment>the context menu, as a screen reader names it</extracomment>
        <translation>Menu</translation>
    </message>
    <message>
        <source>About</source>
        <extracomment>the context menu's first item: plays the greeting</extracomment>
        <translation>About</translation>
    </message>
    <message>
        <source>Read results aloud</source>
        <extracomment>the context menu's checkable item: the calculator reads each result after the equals key</extracomment>
        <translation>Read results aloud</translation>
    </message>
    <message>
        <source>Greeting</source>
        <extracomment>the figure beside the keypad: a click plays the greeting</extracomment>
        <translation>Greeting</translation>
    </message>
    <message>
        <source>Exit</source>
        <extracomment>the Exit word at the top of the face: closes the calculator</extracomment>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Press</source>
        <extracomment>what a key, the figure and the Exit word do for a screen reader (the Windows edition's default action)</extracomment>
        <translation>Press</translation>
    </message>
</context>
</TS>
