Dim list()
Class C
    Private Sub Class_Terminate()
        ReDim Preserve list(UBound(list) + 50)
        list(UBound(list)) = UBound(list)
    End Sub
End Class
ReDim list(5)
Set list(4) = New C
Set list(5) = New C
ReDim Preserve list(1)
Set list(1) = New C
ReDim list(0)
