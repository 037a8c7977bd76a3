Function Main()
    Dim i
    For i = 1 To 1000000
        Counter.Add i
    Next
    Main = Counter.Total
End Function
Result = Main()
