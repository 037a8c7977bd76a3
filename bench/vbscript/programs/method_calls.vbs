Class Accumulator
    Private m_total
    Public Sub Add(value)
        m_total = m_total + value
    End Sub
    Public Property Get Total()
        Total = m_total
    End Property
End Class
Function Main()
    Dim acc, i
    Set acc = New Accumulator
    For i = 1 To 1000000
        acc.Add i
    Next
    Main = acc.Total
End Function
Result = Main()
