' Operators and conversions.
Out.Echo -3^2, -2^3, 2^-1, 2^3^2             ' => 9 -8 0.5 64
Out.Echo 2 * -3^2                            ' => 18
Dim s, b
s = "True" : b = True
Out.Echo s = True, "abc" = True, s = b       ' => True False False
Out.Echo "-1" = True, "0" = False            ' => True True
Out.Echo CBool("#TRUE#"), CBool("#FALSE#"), CBool("#true#")   ' => True False True
Out.Echo CByte(True), CByte(False)           ' => 255 0
Out.Echo CSng(1.1) = 1.1, CSng(0.5) = 0.5, CSng(1.1) < 1.1    ' => True True False
Out.Echo TypeName(Round(True)), Round(True), TypeName(Round(2.5)), Round(2.5)   ' => Boolean True Double 2
Out.Echo "true" <> True, "True" <> True, "false" = False   ' => True False False
Out.Echo Not "#FALSE#", Not "#TRUE#", Not "5"  ' => True False -6
' A constant is folded by the rule its expression follows when it runs: a
' text beside a literal reads as a number, beside a name it does not (the
' number is less). At module level, inside a procedure and in Execute alike.
Const LiteralLess = "8" < 9, LiteralEqual = 10 = "10", Eight = "8", Nine = 9, NamedLess = Eight < Nine
Dim eightText : eightText = "8"
Out.Echo LiteralLess, "8" < 9, LiteralEqual, 10 = "10", NamedLess, Eight < Nine, eightText < Nine   ' => True True True True False False False
Function FoldedInside()
    Const Inside = "8" < 9
    Execute "Const Executed = ""8"" < 9 : FoldedInside = Executed"
    FoldedInside = Inside & " " & FoldedInside
End Function
Out.Echo FoldedInside()                      ' => True True
