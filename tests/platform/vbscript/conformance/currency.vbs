' Currency in arithmetic: + and - keep Currency whatever the other number;
' * orders Currency below Double (a text ranks as a Double), so Currency *
' Double is a Double and Currency * Single stays Currency; / gives a Double.
Out.Echo TypeName(CCur(1.5) * 2.5), CCur(1.5) * 2.5           ' => Double 3.75
Out.Echo TypeName(2.5 * CCur(1.5)), CCur(1) * 0.00001 > 0     ' => Double True
Out.Echo TypeName(CCur(1.5) * "2"), TypeName("2" * CCur(1.5)) ' => Double Double
Out.Echo TypeName(CCur(1.5) * CSng(2.5)), CCur(1.5) * CSng(2.5) ' => Currency 3.75
Out.Echo TypeName(CCur(1.5) * 3), TypeName(CCur(1.5) * CCur(2)) ' => Currency Currency
Out.Echo TypeName(CCur(1.5) + 0.00001), CCur(1.5) + 0.00001   ' => Currency 1.5
Out.Echo TypeName(0.25 - CCur(1)), TypeName(CCur(1) + "2.5")  ' => Currency Currency
Out.Echo TypeName(CCur(1) / 4), TypeName(CCur(1) / CCur(4))   ' => Double Double
' The same through locals, elements, parameters and a running product.
Function Product(ByVal c, d)
    Dim a(1), p, i, t
    a(0) = c
    a(1) = d
    p = a(0) * a(1)
    t = TypeName(p) & " " & TypeName(c * d) & " " & TypeName(d * c)
    p = c
    For i = 1 To 3
        p = p * d
    Next
    Product = t & " " & TypeName(p) & " " & TypeName(p + c)
End Function
Out.Echo Product(CCur(2), 0.5)                  ' => Double Double Double Double Currency
Out.Echo Product(CCur(2), CSng(0.5))            ' => Currency Currency Currency Currency Currency
Out.Echo Product(CCur(2), 3)                    ' => Currency Currency Currency Currency Currency
