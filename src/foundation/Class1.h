#pragma once
#include <QString>

// A holder of one text, read back under eleven names. Nothing in the program creates it.
class Class1 {
public:
    QString Value;

    QString ItemName() const { return Value; }
    QString ItemDescription() const { return Value; }
    QString AccountCode() const { return Value; }
    QString AccountName() const { return Value; }
    QString MajorClassificationCode() const { return Value; }
    QString MajorClassificationName() const { return Value; }
    QString DepartmentName() const { return Value; }
    QString DepartmentID() const { return Value; }
    QString SectionID() const { return Value; }
    QString SectionName() const { return Value; }
    QString RIV() const { return Value; }
};
