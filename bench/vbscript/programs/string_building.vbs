Function Main()
    Dim s, i
    s = ""
    For i = 1 To 20000
        s = s & "x"
    Next
    Main = Len(s)
End Function
Result = Main()
