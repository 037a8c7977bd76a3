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
' Currency with whole numbers and Currency in locals, elements and chains:
' exact amounts, a product rounded to four places half to even, an
' overflow raised (6), a product past 64 bits in full, exact comparisons.
Function Ledger(price, count, fee)
    Dim total, i, n
    total = CCur(0)
    For i = 1 To count
        n = i Mod 3
        total = total + price * n - fee
    Next
    Ledger = TypeName(total) & " " & total
End Function
Out.Echo Ledger(CCur(19.99), 10, CCur(0.25))    ' => Currency 197.4
Function Amounts(a, b)
    Dim x, y, e(1), r
    x = a: y = b: e(0) = a: e(1) = b
    r = TypeName(x * y) & " " & (x * y) & " " & (e(0) * e(1)) & " " & (x + y) & " " & (x - e(1))
    Amounts = r & " " & (-x) & " " & (x = y) & " " & (x < y) & " " & (x > 2)
End Function
Out.Echo Amounts(CCur(0.0003), CCur(0.5))       ' => Currency 0.0002 0.0002 0.5003 -0.4997 -0.0003 False True False
Out.Echo Amounts(CCur(0.0005), CCur(0.5))       ' => Currency 0.0002 0.0002 0.5005 -0.4995 -0.0005 False True False
Out.Echo Amounts(CCur(3), 7)                    ' => Currency 21 21 10 -4 -3 False True True
Out.Echo Amounts(CCur(900000000000), CCur(900)) ' => Currency 810000000000000 810000000000000 900000000900 899999999100 -900000000000 False False True
Function Larger(a, b)
    Dim x, y: x = a: y = b
    Larger = (x > y) & " " & (x = y) & " " & (x - y)
End Function
Out.Echo Larger(CCur(922337203685477) + CCur(0.5807), CCur(922337203685477) + CCur(0.5806))' => True False 0.0001
Function Overflows(a, b)
    On Error Resume Next
    Dim x, y, r
    x = a: y = b: r = "none"
    r = x * y
    Overflows = Err.Number & " " & r
End Function
Out.Echo Overflows(CCur(922337203685477), CCur(2))  ' => 6 none
Out.Echo Overflows(CCur(922337203685477), 2)        ' => 6 none
Dim cells(3): cells(2) = "two"
Out.Echo cells(CCur(1.5)), Abs(CCur(-2.5)), Fix(CCur(-2.5)), Int(CCur(-2.5)), Sgn(CCur(-2.5))   ' => two 2.5 -2 -3 -1
Dim k, seen: seen = ""
For k = CCur(0.5) To 2
    seen = seen & TypeName(k) & " " & k & ";"
Next
Out.Echo seen                                       ' => Currency 0.5;Currency 1.5;
Select Case CCur(2) * 3
Case 6: Out.Echo "six"                              ' => six
Case Else: Out.Echo "other"
End Select
' A text converts to Currency digit by digit: all nineteen digits and the
' type's own limits, rounded half to even at four places.
Out.Echo CCur("922337203685477.5807"), CCur("-922337203685477.5808"), CCur("123456789012.3456")   ' => 922337203685477.5807 -922337203685477.5808 123456789012.3456
Out.Echo CCur(" 1.00005 "), CCur("1.00015"), CCur("1.000050001"), CCur("(5)"), CCur("1e3"), CCur("&H10")   ' => 1 1.0002 1.0001 -5 1000 16
Function CurOf(t)
    On Error Resume Next
    Dim r: r = "none"
    r = CCur(t)
    CurOf = Err.Number & " " & r
End Function
Out.Echo CurOf("922337203685477.5808"), CurOf("-922337203685477.5809"), CurOf("x"), CurOf("-7.25")   ' => 6 none 6 none 13 none 0 -7.25
