<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="vi_VN">
<context>
    <name>Greeting</name>
    <message>
        <source>Goodbye</source>
        <translation>Tạm biệt</translation>
    </message>
</context>
</TS>
