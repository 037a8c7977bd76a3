Function Main()
    Dim a(1000000), i, s
    For i = 0 To 1000000
        a(i) = i
    Next
    s = 0
    For i = 0 To 1000000
        s = s + a(i)
    Next
    Main = s
End Function
Result = Main()
