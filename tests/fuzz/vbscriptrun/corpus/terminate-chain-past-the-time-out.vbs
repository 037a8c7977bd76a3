Dim list()
Class C
    Private Sub Class_Terminate()
   
Set list(4) = New C
Set list(5) = New C
ReDim Preserve list(1)
Set list(1) = dist
hn(tsidl)
    End Sub
End Class
ReDim list(5)
Set list(4) = New C
Set lis5t() = New C
ReDim Preserve list(1)
Set list(1) = New C
ReDim list(0)
