Class C
    Public Name
    Private Sub Class_Terminate()
        Set held = Nothing
        list(0) = Name
        Erase list
    End Sub
End Class
Dim held, list(1)
Set held = New C
held.Name = "a"
Set held = Nothing
Set list(1) = New C
Erase list
held = Array(New C, 1)
held = 0
