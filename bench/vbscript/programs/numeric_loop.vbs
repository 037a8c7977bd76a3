Function Main()
    Dim s, i
    s = 0
    For i = 1 To 3000000
        s = s + i * 2 - 1
    Next
    Main = s
End Function
Result = Main()
